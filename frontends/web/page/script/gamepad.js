// Gamepads, through the browser's Gamepad API in its "standard" mapping: read
// while a pad is connected and the page is visible, into one mask of
// PadButton bits (every pad's or'ed) that goes to the pads' path as the
// source 'gamepad'. The API has no events for buttons, so the page reads the
// pads on a timer: once a frame while they are in use, and 20 times a second
// once they have rested a while (each reading wakes the page, which costs
// about 0.1 ms here; a frame-by-frame reading would cost several times the
// CPU of the game standing still). With no pad connected nothing here runs;
// where the browser has no Gamepad API, or refuses it, the page plays without.

// The standard mapping's buttons the game answers: index, PadButton bit.
const StandardButtons = [
  [12, Shared.Pad.Up], [13, Shared.Pad.Down], [14, Shared.Pad.Left], [15, Shared.Pad.Right],
  [0, Shared.Pad.South], [1, Shared.Pad.East], [8, Shared.Pad.Back], [9, Shared.Pad.Start],
];

// Milliseconds between readings: while the pads are in use (something held,
// or let go less than RestAfter ago), and once they rest.
const ReadInUse = 16, ReadAtRest = 50, RestAfter = 1000;

const gamepads = {
  usable: typeof navigator.getGamepads === 'function',
  timer: 0,       // the timer of the next reading, or 0 when none is asked for
  mask: 0,        // what the last reading found held
  inUseUntil: 0,  // until when the pads count as in use
};

// The left stick as the pad table reads it: axes from -32768 to 32767, y
// growing downward, a direction once past the dead zone.
function stickButtons(x, y) {
  const dead = Shared.StickDeadZone;
  const scaled = (axis) => (typeof axis === 'number' && Number.isFinite(axis) ? Math.round(axis * 32767) : 0);
  const sx = scaled(x), sy = scaled(y);
  return (sx < -dead ? Shared.Pad.Left : 0) | (sx > dead ? Shared.Pad.Right : 0) | (sy > dead ? Shared.Pad.Down : 0);
}

// The connected pads of the standard mapping, or null where the browser
// refuses to tell (which ends the reading for good).
function connectedGamepads() {
  let all;
  try {
    all = navigator.getGamepads();
  } catch (error) {
    gamepads.usable = false;
    return null;
  }
  return Array.from(all || []).filter((pad) => pad && pad.connected && pad.mapping === 'standard');
}

function gamepadMask(pads) {
  let mask = 0;
  for (const pad of pads) {
    for (const [index, bit] of StandardButtons) {
      const button = pad.buttons[index];
      if (button && (button.pressed || button.value > 0.5)) mask |= bit;
    }
    mask |= stickButtons(pad.axes[0], pad.axes[1]);
  }
  return mask;
}

// One reading; asks for the next while a pad is there and the page shows.
function readGamepads() {
  gamepads.timer = 0;
  const pads = document.hidden ? null : connectedGamepads();
  const mask = pads ? gamepadMask(pads) : 0;
  const now = performance.now();
  if (mask !== 0 || mask !== gamepads.mask) gamepads.inUseUntil = now + RestAfter;
  gamepads.mask = mask;
  QV.setPadMask('gamepad', mask);
  if (pads && pads.length > 0) {
    gamepads.timer = setTimeout(readGamepads, now < gamepads.inUseUntil ? ReadInUse : ReadAtRest);
  }
}

function startReadingGamepads() {
  if (gamepads.usable && !gamepads.timer) readGamepads();
}

function setUpGamepads() {
  if (!gamepads.usable) return;
  window.addEventListener('gamepadconnected', startReadingGamepads);
  window.addEventListener('gamepaddisconnected', startReadingGamepads);
  document.addEventListener('visibilitychange', () => {
    clearTimeout(gamepads.timer);
    gamepads.timer = 0;
    if (document.hidden) {
      QV.setPadMask('gamepad', 0);  // what was held is let go while the page is away
    } else {
      startReadingGamepads();
    }
  });
  // A pad the browser already shows this page (one connected before a reload).
  const pads = connectedGamepads();
  if (pads && pads.length > 0) startReadingGamepads();
}
