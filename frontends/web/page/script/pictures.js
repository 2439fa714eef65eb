// The game's pictures and text on the canvas. Every picture is fetched in one
// file and decoded by the browser, beginning while the wasm is still on its
// way: name, NUL, size (4 bytes, little-endian), the BMP bytes, one after
// another. The console and the small pictures decode side by side; the big
// info pages, which the first screen never shows, one by one after them.
const canvas = document.getElementById('quarvelle');
const context = canvas.getContext('2d', {alpha: false});

const pictures = [];       // ImageBitmaps by catalogue id, once decoded
const named = {};          // the picture's name (lower case) of each catalogue id
const picturesByName = {}; // {bmp, bitmap, done} of every picture in pictures.bin, by name
let fontLoading = null;    // the font's loading, until it is done
let fontSize = 11;

function decodePicture(decoded) {
  return createImageBitmap(new Blob([decoded.bmp], {type: 'image/bmp'}),
                           {colorSpaceConversion: 'none', premultiplyAlpha: 'none'})
    .then((bitmap) => { decoded.bitmap = bitmap; }, () => {})
    .then(() => { decoded.bmp = null; decoded.finish(); });
}

// The file is gzip-compressed; a server that already undid that for the
// browser hands over the plain bytes, which are taken as they are.
function unpacked(buffer) {
  const head = new Uint8Array(buffer, 0, Math.min(2, buffer.byteLength));
  if (head[0] !== 0x1F || head[1] !== 0x8B) return buffer;
  return new Response(new Blob([buffer]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
}

const picturesArrived = fetch('pictures.bin').then((answer) => answer.arrayBuffer()).then(unpacked).then((buffer) => {
  const bytes = new Uint8Array(buffer), view = new DataView(buffer);
  const first = [], later = [];
  for (let at = 0; at < bytes.length;) {
    const end = bytes.indexOf(0, at);
    if (end < 0 || end + 5 > bytes.length) break;
    const name = String.fromCharCode(...bytes.subarray(at, end)).toLowerCase();
    const size = view.getUint32(end + 1, true);
    const decoded = {bmp: bytes.subarray(end + 5, end + 5 + size), bitmap: null, finish: null, done: null};
    decoded.done = new Promise((resolve) => { decoded.finish = resolve; });
    picturesByName[name] = decoded;
    (first.length === 0 || size <= Shared.BigPicture ? first : later).push(decoded);
    at = end + 5 + size;
  }
  Promise.all(first.map(decodePicture)).then(() => later.reduce((chain, decoded) =>
    chain.then(() => decodePicture(decoded)), Promise.resolve()));
}, () => {});

Object.assign(QV, {
  // The game keeps picture `name` as number `id`; names are found without
  // regard to case, as the desktop's resources are.
  offerPicture(id, name) { named[id] = name.toLowerCase(); pictures[id] = null; },
  dropPicture(id) { pictures[id] = null; delete named[id]; },
  // 1 when picture `id` can be drawn now (or there is none to wait for).
  pictureReady(id) {
    if (pictures[id] || !(id in named)) return 1;
    const decoded = picturesByName[named[id]];
    if (decoded && decoded.bitmap) pictures[id] = decoded.bitmap;
    return pictures[id] ? 1 : 0;
  },
  pictureDecoded(id) {
    return picturesArrived.then(() => {
      const decoded = picturesByName[named[id]];
      return decoded ? decoded.done : null;
    }).then(() => { QV.pictureReady(id); });
  },
  decodeFont(bytes, pixels) {
    fontSize = pixels;
    const face = new FontFace('Quarvelle Sans', bytes.buffer);
    fontLoading = face.load().then((loaded) => { document.fonts.add(loaded); }, () => {}).then(() => {
      context.font = `${fontSize}px "Quarvelle Sans"`;
      context.textBaseline = 'alphabetic';
      context.fillStyle = '#000000';
      fontLoading = null;
    });
  },
  fontReady() { return fontLoading ? 0 : 1; },
  fontDecoded() { return fontLoading || Promise.resolve(); },
  drawPicture(id, x, y, w, h) {
    const bitmap = pictures[id];
    if (!bitmap) return;
    const width = Math.min(w, bitmap.width), height = Math.min(h, bitmap.height);
    if (width > 0 && height > 0) context.drawImage(bitmap, 0, 0, width, height, x, y, width, height);
  },
  textWidth(text) { return Math.round(context.measureText(text).width); },
  drawText(x, y, text) { context.fillText(text, x, y); },
});
