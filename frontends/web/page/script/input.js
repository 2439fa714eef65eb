// The keyboard, the mouse or a finger on the picture and the window's focus,
// as the page's events: the keys the game answers by their virtual-key codes,
// presses and releases at game points, the caption drag (the page's alone),
// the unfolding click, and focus gained and lost. As a window: leaving the
// page deactivates it every time, and a press on an inactive page first
// activates it, then acts.

// The keys the game answers, by where they are on the keyboard.
const VirtualKeys = {ArrowLeft: Shared.Key.Left, ArrowUp: Shared.Key.Up, ArrowRight: Shared.Key.Right,
                     ArrowDown: Shared.Key.Down, Numpad2: Shared.Key.Numpad2, Numpad4: Shared.Key.Numpad4,
                     Numpad5: Shared.Key.Numpad5, Numpad6: Shared.Key.Numpad6};

let drag = null;  // the caption drag: where the press was and the offset then

function activateFirst() {
  if (state.active || state.folded) return;
  state.active = true;
  push(Event.Focus, 1);
}

function leave() {
  state.active = false;
  touchLetGo();
  push(Event.Focus, 0);
}

function onKey(event) {
  startSound();
  if (state.modal || state.over || state.folded) return;
  const key = VirtualKeys[event.code];
  if (key === undefined) return;
  event.preventDefault();
  push(Event.Key, key);
}

function onPress(event) {
  startSound();
  if (event.button !== 0 || state.modal || state.over) return;
  const [x, y] = gamePoint(event);
  if (state.folded) {
    if (onCaption(x, y)) {
      state.folded = false;
      state.active = true;  // a restored window is active
      layout();
      push(Event.Unfold);
      sendPadMask();
    }
    return;
  }
  activateFirst();
  push(Event.Press, x, y);
  startGesture(event, x, y);
  // As on Windows, a caption press starts a move once the game has seen it;
  // where the page lays out a touch pad, the picture keeps its place.
  if (onCaption(x, y) && !place.touch) {
    drag = {clientX: event.clientX, clientY: event.clientY, offset: offset.slice()};
    canvas.setPointerCapture(event.pointerId);
  }
}

function onMove(event) {
  moveGesture(event);
  if (!drag) return;
  // The picture moves by whole game pixels, so it stays on device pixels.
  const k = place.k, r = place.r;
  const dx = Math.round((event.clientX - drag.clientX) * r / k);
  const dy = Math.round((event.clientY - drag.clientY) * r / k);
  const moved = [drag.offset[0] + dx, drag.offset[1] + dy];
  const before = offset;
  offset = moved;
  layout();
  // The caption stays within reach inside the page.
  const viewWidth = window.innerWidth * r, viewHeight = window.innerHeight * r;
  if (place.left + 40 * k > viewWidth || place.left + (Width - 40) * k < 0 || place.top < 0 ||
      place.top + Caption * k > viewHeight) {
    offset = before;
    layout();
  }
}

function onRelease(event) {
  startSound();  // a finger's release is what lets a browser start sound
  if (event.button !== 0) return;
  if (drag) {
    drag = null;  // the move ends with the release, which the game never sees
    endGesture(event, true);
    return;
  }
  if (!state.modal && !state.over && !state.folded) {
    const [x, y] = gamePoint(event);
    push(Event.Release, x, y);
  }
  endGesture(event, false);
}

function setUpInput() {
  document.addEventListener('keydown', onKey);
  canvas.addEventListener('pointerdown', onPress);
  canvas.addEventListener('pointermove', onMove);
  canvas.addEventListener('pointerup', onRelease);
  canvas.addEventListener('pointercancel', (event) => {
    drag = null;
    endGesture(event, true);
  });
  window.addEventListener('blur', leave);
  window.addEventListener('pagehide', leave);
  document.addEventListener('visibilitychange', () => { if (document.hidden) leave(); });
  window.addEventListener('focus', () => {
    if (state.folded) return;
    state.active = true;
    push(Event.Focus, 1);
  });
  window.addEventListener('resize', layout);
  if (screen.orientation) screen.orientation.addEventListener('change', layout);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', keepDialogInView);
}
