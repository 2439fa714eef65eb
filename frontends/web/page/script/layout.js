// Where the picture stands in the page and how large: k device pixels per
// game pixel, its corner, the folding to the caption, the offset the caption
// drag gave it; and a page point as a game point.
const {Width, Height, Caption, Side} = Shared;
const picture = document.getElementById('picture');

let place = {k: 1, r: 1, left: 0, top: 0};  // device pixels of the picture's corner
let offset = [0, 0];       // how far the drag moved the picture, in game pixels

// k is the whole number nearest the ratio, halves up, lowered until the
// picture fits the window in device pixels. The corner lies on a whole CSS
// pixel, which Chromium keeps when it paints (at a whole ratio that is a
// whole device pixel too), so every game pixel shows as k by k pixels of
// its own colour.
function layout() {
  const r = window.devicePixelRatio || 1;
  const viewWidth = Math.round(window.innerWidth * r), viewHeight = Math.round(window.innerHeight * r);
  let k = Math.max(1, Math.floor(r + 0.5));
  while (k > 1 && (Width * k > viewWidth || Height * k > viewHeight)) k -= 1;
  const left = Math.round(((viewWidth - Width * k) / 2 + offset[0] * k) / r);
  const top = Math.round((Math.max(0, (viewHeight - Height * k) / 2) + offset[1] * k) / r);
  place = {k, r, left: left * r, top: top * r};
  canvas.style.width = `${Width * k / r}px`;
  canvas.style.height = `${Height * k / r}px`;
  picture.style.width = `${Width * k / r}px`;
  picture.style.height = `${(state.folded ? Caption : Height) * k / r}px`;
  picture.style.left = `${left}px`;
  picture.style.top = `${top}px`;
}

function gamePoint(event) {
  const rect = canvas.getBoundingClientRect();
  return [Math.floor((event.clientX - rect.left) * Width / rect.width),
          Math.floor((event.clientY - rect.top) * Height / rect.height)];
}

function onCaption(x, y) { return y >= 0 && y < Caption && x >= Side && x < Width - Side; }

Object.assign(QV, {
  origin() { return [Math.round(place.left / place.k), Math.round(place.top / place.k)]; },
  fold() { state.folded = true; drag = null; layout(); },
  ended() {
    state.over = true;
    QV.stopTimer();
    picture.hidden = true;
    document.getElementById('ended').hidden = false;
    document.getElementById('start-again').focus();
  },
});
