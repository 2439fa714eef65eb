// The game's message boxes and its name dialog as HTML dialogs over the
// picture, and the page's own notes. While one is open the canvas takes no
// input; a box's answer and the dialog's button come back as events.
const nameDialog = document.getElementById('name-dialog');
const nameInput = document.getElementById('name-input');

// A box's buttons by the set asked for, with their answers; Escape gives
// `escape`, and a Yes/No question cannot be escaped.
const BoxButtons = {
  [Shared.Box.Ok]: {buttons: [['OK', Shared.Box.AnswerOk]], escape: Shared.Box.AnswerOk},
  [Shared.Box.YesNo]: {buttons: [['Yes', Shared.Box.AnswerYes], ['No', Shared.Box.AnswerNo]], escape: null},
  [Shared.Box.RetryCancel]: {buttons: [['Retry', Shared.Box.AnswerRetry], ['Cancel', Shared.Box.AnswerCancel]],
                             escape: Shared.Box.AnswerCancel},
};

// The name takes only characters the desktop's code page can store, as many
// as the game keeps; what else is typed or pasted is left out before the
// limit counts.
function keepStorableTyping(event) {
  if (event.data === null || event.data === undefined) return;
  const kept = storable(event.data);
  if (kept === event.data) return;
  event.preventDefault();
  const start = nameInput.selectionStart, end = nameInput.selectionEnd;
  const room = Math.max(0, Shared.NameLength - (nameInput.value.length - (end - start)));
  nameInput.setRangeText(kept.slice(0, room), start, end, 'end');
}

function keepStorable() {
  const typed = nameInput.value;
  const kept = storable(typed).slice(0, Shared.NameLength);
  if (kept !== typed) {
    const caret = Math.max(0, (nameInput.selectionStart || 0) - (typed.length - kept.length));
    nameInput.value = kept;
    nameInput.setSelectionRange(caret, caret);
  }
}

function pageMessage(text) {
  const box = document.createElement('dialog');
  box.className = 'page-message';
  const line = document.createElement('p');
  line.textContent = text;
  const answers = document.createElement('p');
  answers.className = 'answers';
  const ok = document.createElement('button');
  ok.type = 'button';
  ok.textContent = 'OK';
  ok.addEventListener('click', () => { box.close(); box.remove(); });
  answers.append(ok);
  box.append(line, answers);
  document.body.append(box);
  box.showModal();
  ok.focus();
}

function setUpNameDialog() {
  nameInput.maxLength = Shared.NameLength;
  for (const button of nameDialog.querySelectorAll('button[data-command]')) {
    button.addEventListener('click', () => {
      if (nameDialog.dataset.sent) return;
      nameDialog.dataset.sent = '1';
      push(Event.Command, Number(button.dataset.command));
    });
  }
  nameInput.addEventListener('beforeinput', keepStorableTyping);
  nameInput.addEventListener('input', keepStorable);
  nameInput.addEventListener('focus', keepDialogInView);
  nameDialog.addEventListener('keydown', (event) => {
    // Return in the name presses the default button, "Play again".
    if (event.key === 'Enter' && event.target === nameInput) {
      event.preventDefault();
      nameDialog.querySelector(`button[data-command="${Shared.PlayAgainId}"]`).click();
    }
  });
  // Escape is the dialog's cancel, which the game ignores: it stays open.
  nameDialog.addEventListener('cancel', (event) => event.preventDefault());
}

Object.assign(QV, {
  // 1 when the box shows; its answer arrives as an event.
  openBox(text, caption, buttons) {
    const set = BoxButtons[buttons];
    if (!set) return 0;
    const box = document.createElement('dialog');
    box.className = 'message-box';
    const title = document.createElement('h2');
    title.textContent = caption;
    const line = document.createElement('p');
    line.textContent = text;
    const answers = document.createElement('p');
    answers.className = 'answers';
    const answer = (value) => {
      box.close();
      box.remove();
      state.modal -= 1;
      push(Event.Answer, value);
    };
    for (const [label, value] of set.buttons) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      button.addEventListener('click', () => answer(value));
      answers.append(button);
    }
    box.addEventListener('cancel', (event) => {
      event.preventDefault();
      if (set.escape !== null) answer(set.escape);
    });
    box.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' && event.target.tagName !== 'BUTTON') {
        event.preventDefault();
        answers.firstChild.click();
      }
    });
    box.append(title, line, answers);
    document.body.append(box);
    state.modal += 1;
    drag = null;
    touchLetGo();  // the pad lies under the box now
    box.showModal();
    answers.firstChild.focus();
    return 1;
  },
  openNameDialog() {
    nameInput.value = '';
    delete nameDialog.dataset.sent;
    state.modal += 1;
    drag = null;
    touchLetGo();
    nameDialog.showModal();
    nameInput.focus();  // the player types the name at once
    return 1;
  },
  closeNameDialog() {
    nameDialog.close();
    state.modal -= 1;
  },
  typedName() { return nameInput.value; },
});

// An on-screen keyboard that covers the foot of the page (the visual
// viewport shorter than the layout's) leaves an open dialog in what is left.
function keepDialogInView() {
  const view = window.visualViewport;
  for (const box of document.querySelectorAll('dialog[open]')) {
    if (!view || view.height >= window.innerHeight - 1) {
      box.style.marginTop = '';
    } else {
      box.style.marginTop = `${Math.max(0, view.offsetTop + (view.height - box.offsetHeight) / 2)}px`;
    }
  }
}
