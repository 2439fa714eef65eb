// The page's files in localStorage (base64 text by file name), the score
// file's lock between tabs, and the tools beside the picture that save the
// table (a download, or the share sheet on a phone) and load one the player
// offers. Once the page holds a table it asks the browser to keep its
// storage, so that a phone short of space does not take the table with it.
let heldLock = null;      // releases the score file's lock this tab holds
let keepAsked = false;    // the browser has been asked to keep the storage

// Asks once, where the browser can be asked, and only once the table exists.
function keepStorage(name) {
  if (keepAsked || name !== 'VORN.DAT') return;
  keepAsked = true;
  try {
    if (navigator.storage && typeof navigator.storage.persist === 'function') {
      Promise.resolve(navigator.storage.persist()).catch(() => {});
    }
  } catch (error) {
    // the table stays in storage the browser may clear; nothing else changes
  }
}

function base64(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  return btoa(text);
}

// 1 a full storage, 2 a storage the browser refuses, 3 anything else.
function faultOf(error) {
  if (error && (error.name === 'QuotaExceededError' || error.code === 22)) return 1;
  if (error && error.name === 'SecurityError') return 2;
  return 3;
}

function storedTable() {
  try {
    return localStorage.getItem('VORN.DAT');
  } catch (error) {
    return null;
  }
}

function saveTable() {
  const text = storedTable();
  if (text === null) {
    pageMessage('There is no VORN.DAT to save yet: the game writes it on its first start.');
    return;
  }
  const bytes = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  // A phone or a tablet that shares files offers its share sheet (Files,
  // Drive, a message); anything else, or a share that fails, downloads.
  const file = typeof File === 'function' ? new File([bytes], 'VORN.DAT', {type: 'application/octet-stream'}) : null;
  try {
    if (file && matchMedia('(pointer: coarse)').matches && typeof navigator.share === 'function' &&
        typeof navigator.canShare === 'function' && navigator.canShare({files: [file]})) {
      navigator.share({files: [file]}).catch((error) => {
        if (!error || error.name !== 'AbortError') downloadTable(bytes);
      });
      return;
    }
  } catch (error) {
    // no share sheet after all: the download below
  }
  downloadTable(bytes);
}

function downloadTable(bytes) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
  link.download = 'VORN.DAT';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// The offered file is checked by the game's own start-up load; a table it
// accepts is stored and the game starts anew with it.
async function loadTable(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (!moduleHeap || typeof Module._CheckOfferedTable !== 'function') {
    pageMessage('VORN.DAT was not loaded: the game has not started yet.');
    return;
  }
  if (bytes.length > Module._OfferedTableRoom()) {
    pageMessage(`VORN.DAT was not loaded: "${file.name}" is far too long to be a high-score table.`);
    return;
  }
  moduleHeap().set(bytes, Module._OfferedTableBytes());
  if (!Module._CheckOfferedTable(bytes.length)) {
    pageMessage(`VORN.DAT was not loaded: "${file.name}" is damaged or is no high-score table ` +
                '(its guard line or its checksum is wrong), so the game would replace it with the default table.');
    return;
  }
  const fault = QV.storeItem('VORN.DAT', bytes);
  if (fault !== 0) {
    pageMessage(fault === 1 ? 'VORN.DAT was not loaded: the browser\'s storage for this page is full.'
                            : 'VORN.DAT was not loaded: this browser does not let the page store it.');
    return;
  }
  location.reload();
}

function setUpTools() {
  document.getElementById('start-again').addEventListener('click', () => location.reload());
  document.getElementById('save-table').addEventListener('click', saveTable);
  const picker = document.getElementById('table-file');
  document.getElementById('load-table').addEventListener('click', () => picker.click());
  picker.addEventListener('change', () => {
    const file = picker.files && picker.files[0];
    picker.value = '';
    if (file) loadTable(file);
  });
}

Object.assign(QV, {
  loadItem(name) {
    let text;
    try {
      text = localStorage.getItem(name);
    } catch (error) {
      return null;
    }
    if (text === null) return null;
    keepStorage(name);
    try {
      return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    } catch (error) {
      return new Uint8Array(0);  // not base64: a damaged file
    }
  },
  storeItem(name, bytes) {
    try {
      localStorage.setItem(name, base64(bytes));
      keepStorage(name);
      return 0;
    } catch (error) {
      return faultOf(error);
    }
  },
  moveItem(from, to) {
    try {
      const text = localStorage.getItem(from);
      if (text === null) return 3;
      localStorage.setItem(to, text);
      localStorage.removeItem(from);
      keepStorage(to);
      return 0;
    } catch (error) {
      return faultOf(error);
    }
  },
  itemExists(name) {
    try { return localStorage.getItem(name) !== null ? 1 : 0; } catch (error) { return 0; }
  },
  removeItem(name) {
    try { localStorage.removeItem(name); } catch (error) { /* nothing was stored */ }
  },
  // Resolves to 1 once the lock is held (until releaseLock), to 0 when it
  // was not had within waitMs or the browser has no locks.
  takeLock(name, waitMs) {
    if (!navigator.locks || heldLock) return Promise.resolve(0);
    return new Promise((resolve) => {
      const giveUp = new AbortController();
      const timer = setTimeout(() => giveUp.abort(), waitMs);
      navigator.locks.request(name, { signal: giveUp.signal }, () => {
        clearTimeout(timer);
        resolve(1);
        return new Promise((release) => { heldLock = release; });
      }).catch(() => resolve(0));
    });
  },
  releaseLock() {
    const release = heldLock;
    heldLock = null;
    if (release) release();
  },
  storageUsable() {
    try {
      return localStorage && typeof localStorage.length === 'number' ? 1 : 0;
    } catch (error) {
      return 0;
    }
  },
});
