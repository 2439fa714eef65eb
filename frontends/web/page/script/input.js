// The keyboard, the mouse on the picture and the window's focus, as the
// page's events: the keys the game answers by their virtual-key codes,
// presses and releases at game points, the caption drag (the page's alone),
// the unfolding click, and focus gained and lost.

// The keys the game answers, by where they are on the keyboard.
const VirtualKeys = {ArrowLeft: Shared.Key.Left, ArrowUp: Shared.Key.Up, ArrowRight: Shared.Key.Right,
                     ArrowDown: Shared.Key.Down, Numpad2: Shared.Key.Numpad2, Numpad4: Shared.Key.Numpad4,
                     Numpad5: Shared.Key.Numpad5, Numpad6: Shared.Key.Numpad6};

let drag = null;  // the caption drag: where the press was and the offset then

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
      layout();
      push(Event.Unfold);
    }
    return;
  }
  push(Event.Press, x, y);
  // As on Windows, a caption press starts a move once the game has seen it.
  if (onCaption(x, y)) {
    drag = {clientX: event.clientX, clientY: event.clientY, offset: offset.slice()};
    canvas.setPointerCapture(event.pointerId);
  }
}

function onMove(event) {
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
  if (event.button !== 0) return;
  if (drag) {
    drag = null;  // the move ends with the release, which the game never sees
    return;
  }
  if (state.modal || state.over || state.folded) return;
  const [x, y] = gamePoint(event);
  push(Event.Release, x, y);
}

function setUpInput() {
  document.addEventListener('keydown', onKey);
  canvas.addEventListener('pointerdown', onPress);
  canvas.addEventListener('pointermove', onMove);
  canvas.addEventListener('pointerup', onRelease);
  canvas.addEventListener('pointercancel', () => { drag = null; });
  window.addEventListener('blur', () => push(Event.Focus, 0));
  window.addEventListener('focus', () => { if (!state.folded) push(Event.Focus, 1); });
  document.addEventListener('visibilitychange', () => { if (document.hidden) push(Event.Focus, 0); });
  window.addEventListener('resize', layout);
}
