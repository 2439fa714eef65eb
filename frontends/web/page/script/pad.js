// Pads: each source of pad input (the touch pad; any other pad the page
// reads) keeps its mask of held PadButton bits with QV.setPadMask, and the
// page queues the or of them whenever it changes. What the inputs mean is the
// wasm's one pad table; when a held direction's repeat falls due the wasm
// asks for the same mask again at that time. A folded picture or an ended
// game takes no pad input.
const padMasks = {};  // held bits by source
let sentMask = 0;     // the mask last queued
let padRepeat = 0;    // the timer of the repeat the wasm asked for

function heldPadMask() {
  if (state.over || state.folded) return 0;
  return Object.values(padMasks).reduce((mask, held) => mask | held, 0);
}

function sendPadMask() {
  const mask = heldPadMask();
  if (mask === sentMask) return;
  sentMask = mask;
  clearTimeout(padRepeat);
  padRepeat = 0;
  push(Event.PadMask, mask);
}

// A pad's key in the topmost open box or dialog, as the keyboard's Return,
// Escape, Tab and Shift+Tab would act there.
function pressDialogKey(key) {
  const open = document.querySelectorAll('dialog[open]');
  const box = open[open.length - 1];
  if (!box) return;
  const buttons = [...box.querySelectorAll('button')];
  const focused = buttons.indexOf(document.activeElement);
  const keys = Shared.DialogKey;
  if (key === keys.Return) {
    (focused >= 0 ? buttons[focused] : buttons[0]).click();
  } else if (key === keys.Escape) {
    box.dispatchEvent(new window.Event('cancel', {cancelable: true}));
  } else if (key === keys.NextButton || key === keys.PreviousButton) {
    const step = key === keys.NextButton ? 1 : -1;
    const from = focused >= 0 ? focused : (step > 0 ? -1 : 0);
    buttons[(from + step + buttons.length) % buttons.length].focus();
  }
}

Object.assign(QV, {
  // `mask`: the PadButton bits `source` holds now (0 when it holds nothing).
  setPadMask(source, mask) {
    padMasks[source] = mask;
    sendPadMask();
  },
  padRepeatIn(delayMs) {
    clearTimeout(padRepeat);
    padRepeat = setTimeout(() => {
      padRepeat = 0;
      if (sentMask !== 0) push(Event.PadMask, sentMask);
    }, delayMs);
  },
  dialogKey: pressDialogKey,
});
