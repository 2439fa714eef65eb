// Touch: the pad of six buttons beside the picture, one source of pad input,
// and the gestures on the play field: a drag sideways moves the piece a
// column per cell width (it follows the finger), a drag down moves it down a
// row per cell, a short tap turns it. The field's presses and releases still
// reach the game as a click there would, so the pages' own buttons inside
// the field answer a tap. No browser gesture takes the picture or the pad.
const pad = document.getElementById('pad');
const PadButtons = {
  'touch-left': Shared.Pad.Left, 'touch-right': Shared.Pad.Right, 'touch-rotate': Shared.Pad.Up,
  'touch-down': Shared.Pad.Down, 'touch-go': Shared.Pad.Start, 'touch-pause': Shared.Pad.Back,
};
const TapMs = 500;          // a touch held longer than this without a move is no tap

const touchesOnPad = new Map();  // pointer id: the button's bit
let gesture = null;              // the field's touch: where it began, the steps it made

function touchDevice() {
  return navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;
}

function touchMask() {
  let mask = 0;
  for (const bit of touchesOnPad.values()) mask |= bit;
  return mask;
}

function showPressed() {
  for (const button of pad.querySelectorAll('button[id^="touch-"]')) {
    button.classList.toggle('pressed', [...touchesOnPad.values()].includes(PadButtons[button.id]));
  }
}

// Fingers lifted where the page cannot see them (a dialog over the pad, the
// page left) hold nothing.
function touchLetGo() {
  touchesOnPad.clear();
  gesture = null;
  showPressed();
  QV.setPadMask('touch', 0);
}

function onPadDown(event) {
  const bit = PadButtons[event.currentTarget.id];
  event.preventDefault();
  startSound();
  activateFirst();
  touchesOnPad.set(event.pointerId, bit);
  showPressed();
  QV.setPadMask('touch', touchMask());
}

function onPadUp(event) {
  startSound();
  if (!touchesOnPad.delete(event.pointerId)) return;
  showPressed();
  QV.setPadMask('touch', touchMask());
}

// A touch on the play field begins a gesture (besides the press the game sees).
function startGesture(event, x, y) {
  const field = Shared.Field;
  if (gesture || event.pointerType === 'mouse') return;
  if (x < field.x || x >= field.x + field.width || y < field.y || y >= field.y + field.height) return;
  gesture = {id: event.pointerId, x: event.clientX, y: event.clientY, at: event.timeStamp, axis: null,
             columns: 0, rows: 0};
}

function gestureKey(key) {
  if (!state.modal && !state.over && !state.folded) push(Event.Key, key);
}

function moveGesture(event) {
  if (!gesture || event.pointerId !== gesture.id) return;
  const rect = canvas.getBoundingClientRect();
  const cell = Shared.Field.cell * rect.width / Width;  // in CSS pixels
  const dx = (event.clientX - gesture.x) / cell, dy = (event.clientY - gesture.y) / cell;
  // The first whole cell decides the drag's way; the other is left alone.
  if (!gesture.axis && Math.max(Math.abs(dx), dy) >= 1) gesture.axis = Math.abs(dx) >= dy ? 'x' : 'y';
  if (gesture.axis === 'x') {
    const columns = Math.trunc(dx);
    for (; gesture.columns < columns; gesture.columns += 1) gestureKey(Shared.Key.Right);
    for (; gesture.columns > columns; gesture.columns -= 1) gestureKey(Shared.Key.Left);
  } else if (gesture.axis === 'y') {
    for (const rows = Math.trunc(dy); gesture.rows < rows; gesture.rows += 1) gestureKey(Shared.Key.Down);
  }
}

function endGesture(event, cancelled) {
  if (!gesture || event.pointerId !== gesture.id) return;
  const rect = canvas.getBoundingClientRect();
  const cell = Shared.Field.cell * rect.width / Width;
  const still = Math.hypot(event.clientX - gesture.x, event.clientY - gesture.y) < cell / 2;
  if (!cancelled && !gesture.axis && still && event.timeStamp - gesture.at <= TapMs) gestureKey(Shared.Key.Up);
  gesture = null;
}

function keepGestures(element) {
  // Scrolling, zooming, selection and the long-press menu stay off the game.
  for (const type of ['touchstart', 'touchmove']) {
    element.addEventListener(type, (event) => event.preventDefault(), {passive: false});
  }
  element.addEventListener('touchend', () => startSound());
  element.addEventListener('contextmenu', (event) => event.preventDefault());
}

function setUpTouch() {
  for (const button of pad.querySelectorAll('button[id^="touch-"]')) {
    button.addEventListener('pointerdown', onPadDown);
    button.addEventListener('pointerup', onPadUp);
    button.addEventListener('pointercancel', onPadUp);
    button.addEventListener('lostpointercapture', onPadUp);
  }
  keepGestures(pad);
  keepGestures(picture);
}
