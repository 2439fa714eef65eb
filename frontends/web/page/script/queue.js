// The queue of the page's events, which the wasm's message loop takes one at
// a time and sleeps on while it is empty; the fall timer that feeds it; and
// what the page knows of the game's window besides: whether a box or dialog
// holds the input, whether the game has ended, whether the picture is folded.
const Event = Shared.Event;

const state = {
  modal: 0,       // boxes and dialogs open: the canvas takes no input
  over: false,    // the game has ended
  folded: false,  // minimised: only the caption shows
  active: true,   // has the focus, as last told to the game
};

const queue = [];  // [type, a, b], oldest first
let wake = null;   // resolves the loop's wait for the next event
const timer = {handle: 0, pending: false};
let moduleHeap = null;

function push(type, a = 0, b = 0) {
  queue.push([type, a, b]);
  if (wake) { const resolve = wake; wake = null; resolve(); }
}

Object.assign(QV, {
  tabNumber: Math.floor(Math.random() * 1e9),  // the temporary file's "process" number
  shown: 0,        // when the last handled message's picture was complete
  shownCount: 0,   // how many have been
  // When the start-up's picture was whole, and the frame that showed it, in
  // milliseconds since the navigation began.
  firstPicture: 0,
  firstFrame: 0,

  open(heap) {
    performance.mark('quarvelle-main');  // for the benchmark's breakdown
    moduleHeap = heap;
  },
  takeEvent() {
    const event = queue.shift();
    if (event && event[0] === Event.Tick) timer.pending = false;
    return event || null;
  },
  eventArrived() { return queue.length ? Promise.resolve() : new Promise((resolve) => { wake = resolve; }); },
  // 1 while the wasm waits for an event and none is queued: all before is handled.
  settled() { return queue.length === 0 && wake !== null ? 1 : 0; },
  Event,  // the event numbers, for a log of what the wasm takes
  noteShown() { QV.shown = performance.now(); QV.shownCount += 1; },
  noteFirstPicture() {
    QV.firstPicture = performance.now();
    requestAnimationFrame(() => { QV.firstFrame = performance.now(); });
  },
  post(message, wParam) { push(Event.Posted, message, wParam); },

  // At most one tick waits in the queue; a new period or a stop drops it.
  armTimer(periodMs) {
    QV.stopTimer();
    timer.handle = setInterval(() => {
      if (!timer.pending) { timer.pending = true; push(Event.Tick); }
    }, periodMs);
  },
  stopTimer() {
    if (timer.handle) clearInterval(timer.handle);
    timer.handle = 0;
    timer.pending = false;
    for (let i = queue.length - 1; i >= 0; i -= 1) if (queue[i][0] === Event.Tick) queue.splice(i, 1);
  },
});
