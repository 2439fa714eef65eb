// Where the picture stands in the page and how large: k device pixels per
// game pixel, its corner, the folding to the caption, the offset the caption
// drag gave it; on a touch device the pad beside it and the tools' menu; and
// a page point as a game point. Every size and place is a whole number of
// device pixels, so that each game pixel shows as k by k device pixels of
// its own colour.
const {Width, Height, Caption, Side} = Shared;
const picture = document.getElementById('picture');
const tools = document.getElementById('tools');
const toolsMenu = document.getElementById('tools-menu');
const safeArea = document.getElementById('safe-area');

let place = {k: 1, r: 1, left: 0, top: 0, touch: false};  // device pixels of the picture's corner
let offset = [0, 0];       // how far the drag moved the picture, in game pixels
let toolsOpen = false;     // on a touch device, the tools' menu is open

// The pad's buttons on a grid of cells: [id, column, row, columns, rows].
// Standing: the picture on top, the pad below it, Go, Pause and the menu in
// a strip, then Left and Right either side of Turn over Down. Lying: Go,
// Pause, Left, Right and Down to the left of the picture, the menu and Turn
// to its right.
const Portrait = {columns: 3, rows: 3, buttons: [
  ['touch-go', 0, 0, 1, 1], ['touch-pause', 1, 0, 1, 1], ['tools-menu', 2, 0, 1, 1],
  ['touch-left', 0, 1, 1, 2], ['touch-rotate', 1, 1, 1, 1], ['touch-down', 1, 2, 1, 1],
  ['touch-right', 2, 1, 1, 2]]};
const LandscapeLeft = {columns: 2, rows: 3, buttons: [
  ['touch-go', 0, 0, 1, 1], ['touch-pause', 1, 0, 1, 1],
  ['touch-left', 0, 1, 1, 1], ['touch-right', 1, 1, 1, 1], ['touch-down', 0, 2, 2, 1]]};
const LandscapeRight = {columns: 2, rows: 3, buttons: [
  ['tools-menu', 1, 0, 1, 1], ['touch-rotate', 0, 1, 2, 2]]};
const ButtonMinimum = 48;   // CSS pixels, the least a finger hits surely
const PadMost = 96;         // CSS pixels: a cell of the pad grows no larger
const PadGap = 8;           // CSS pixels between the pad's buttons

// An element's box in device pixels, given as CSS pixels.
function putAt(element, r, x, y, width, height) {
  element.style.left = `${x / r}px`;
  element.style.top = `${y / r}px`;
  element.style.width = `${width / r}px`;
  element.style.height = `${height / r}px`;
}

// The safe area's insets (notch, home bar), in whole device pixels.
function insets(r) {
  const style = getComputedStyle(safeArea);
  return ['Left', 'Top', 'Right', 'Bottom'].map((side) => Math.ceil(parseFloat(style[`padding${side}`]) * r || 0));
}

// Lays a grid's buttons over a box of device pixels, each cell ending on a
// whole device pixel and a gap inside it.
function layGrid(grid, r, box) {
  const gap = Math.round(PadGap * r);
  const xs = (i) => box.x + Math.round(i * box.width / grid.columns);
  const ys = (i) => box.y + Math.round(i * box.height / grid.rows);
  for (const [id, column, row, columns, rows] of grid.buttons) {
    const x = xs(column), y = ys(row);
    putAt(document.getElementById(id), r, x + gap, y + gap, xs(column + columns) - x - 2 * gap,
          ys(row + rows) - y - 2 * gap);
  }
}

// The desktop's rule: k is the whole number nearest the ratio, halves up,
// lowered until the picture fits the window in device pixels. The corner
// lies on a whole CSS pixel, which Chromium keeps when it paints (at a whole
// ratio that is a whole device pixel too).
function desktopLayout(r) {
  const viewWidth = Math.round(window.innerWidth * r), viewHeight = Math.round(window.innerHeight * r);
  let k = Math.max(1, Math.floor(r + 0.5));
  while (k > 1 && (Width * k > viewWidth || Height * k > viewHeight)) k -= 1;
  const left = Math.round(((viewWidth - Width * k) / 2 + offset[0] * k) / r);
  const top = Math.round((Math.max(0, (viewHeight - Height * k) / 2) + offset[1] * k) / r);
  place = {k, r, left: left * r, top: top * r, touch: false};
  canvas.style.width = `${Width * k / r}px`;
  canvas.style.height = `${Height * k / r}px`;
  picture.style.width = `${Width * k / r}px`;
  picture.style.height = `${(state.folded ? Caption : Height) * k / r}px`;
  picture.style.left = `${left}px`;
  picture.style.top = `${top}px`;
  picture.style.transform = '';
  tools.style.left = tools.style.top = '';
}

// A touch device's: the largest k whose picture leaves the pad its least
// room inside the safe area, the pad in what is left (below the picture
// standing, either side of it lying), all in whole device pixels.
function touchLayout(r) {
  const [insetLeft, insetTop, insetRight, insetBottom] = insets(r);
  const area = {x: insetLeft, y: insetTop, width: Math.round(window.innerWidth * r) - insetLeft - insetRight,
                height: Math.round(window.innerHeight * r) - insetTop - insetBottom};
  const cellLeast = Math.ceil((ButtonMinimum + 2 * PadGap) * r), cellMost = Math.round(PadMost * r);
  const standing = area.height >= area.width;
  const grids = standing ? [Portrait] : [LandscapeLeft, LandscapeRight];
  const padWidth = (grid) => grid.columns * cellLeast, padHeight = (grid) => grid.rows * cellLeast;
  const roomWidth = standing ? area.width : area.width - padWidth(LandscapeLeft) - padWidth(LandscapeRight);
  const roomHeight = standing ? area.height - padHeight(Portrait) : area.height;
  const k = Math.max(1, Math.min(Math.floor(roomWidth / Width), Math.floor(roomHeight / Height)));
  const width = Width * k, height = Height * k;
  const left = area.x + Math.floor((area.width - width) / 2);
  const top = standing ? area.y : area.y + Math.floor((area.height - height) / 2);
  const boxes = [];
  if (standing) {
    // Below the picture, at the foot of the screen where the thumbs are.
    const grid = Portrait;
    const boxWidth = Math.min(area.width, grid.columns * cellMost);
    const boxHeight = Math.min(area.y + area.height - (top + height), grid.rows * cellMost);
    boxes.push({x: area.x + Math.floor((area.width - boxWidth) / 2), y: area.y + area.height - boxHeight,
                width: boxWidth, height: boxHeight});
  } else {
    for (const [grid, outer, inner] of [[LandscapeLeft, area.x, left], [LandscapeRight, left + width,
                                                                       area.x + area.width]]) {
      const boxWidth = Math.min(inner - outer, grid.columns * cellMost);
      const boxHeight = Math.min(area.height, grid.rows * cellMost);
      boxes.push({x: grid === LandscapeLeft ? outer : inner - boxWidth, y: area.y + area.height - boxHeight,
                  width: boxWidth, height: boxHeight});
    }
  }
  grids.forEach((grid, i) => layGrid(grid, r, boxes[i]));
  place = {k, r, left, top, touch: true};
  // Chromium rounds a box's CSS size to 1/64 pixel, which at a ratio of 3
  // leaves 700 device pixels short of a whole one and seams the picture: the
  // picture keeps its game size and a transform scales and places it, which
  // lands on device pixels exactly.
  canvas.style.width = `${Width}px`;
  canvas.style.height = `${Height}px`;
  picture.style.left = picture.style.top = '0px';
  picture.style.width = `${Width}px`;
  picture.style.height = `${state.folded ? Caption : Height}px`;
  picture.style.transform = `translate(${left / r}px, ${top / r}px) scale(${k / r})`;
  // The tools open from their menu button, over the pad while they show.
  const menu = toolsMenu.getBoundingClientRect();
  tools.style.left = `${Math.max(0, menu.right - tools.offsetWidth)}px`;
  tools.style.top = `${Math.max(0, menu.top - tools.offsetHeight - PadGap)}px`;
}

function layout() {
  const r = window.devicePixelRatio || 1;
  const touch = touchDevice();
  pad.hidden = !touch;
  toolsMenu.hidden = !touch;
  tools.classList.toggle('menu', touch);
  tools.hidden = touch && !toolsOpen;
  if (touch) touchLayout(r); else desktopLayout(r);
}

function gamePoint(event) {
  const rect = canvas.getBoundingClientRect();
  return [Math.floor((event.clientX - rect.left) * Width / rect.width),
          Math.floor((event.clientY - rect.top) * Height / rect.height)];
}

function onCaption(x, y) { return y >= 0 && y < Caption && x >= Side && x < Width - Side; }

function setUpToolsMenu() {
  toolsMenu.addEventListener('click', () => {
    toolsOpen = !toolsOpen;
    layout();
  });
  for (const button of tools.querySelectorAll('button')) {
    button.addEventListener('click', () => {
      toolsOpen = false;
      layout();
    });
  }
}

Object.assign(QV, {
  origin() { return [Math.round(place.left / place.k), Math.round(place.top / place.k)]; },
  fold() {
    state.folded = true;
    drag = null;
    layout();
    sendPadMask();
  },
  ended() {
    state.over = true;
    QV.stopTimer();
    sendPadMask();
    picture.hidden = true;
    pad.hidden = true;
    document.getElementById('ended').hidden = false;
    document.getElementById('start-again').focus();
  },
});
