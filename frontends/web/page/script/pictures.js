// The game's pictures and text on the canvas. Every picture is fetched in one
// file, beginning while the wasm is still on its way: name, NUL, size (4
// bytes, little-endian), the BMP bytes, one after another. A picture is
// decoded by the page itself into a canvas of its own the first time the
// game asks for it, at once, so that the first screen waits neither for the
// browser's image decoder nor for the pictures it never shows.
const canvas = document.getElementById('quarvelle');
const context = canvas.getContext('2d', {alpha: false});

const pictures = [];       // the drawable picture (a canvas or an ImageBitmap) by catalogue id
const named = {};          // the picture's name (lower case) of each catalogue id
const picturesByName = {}; // {bmp, bitmap, done} of every picture in pictures.bin, by name
let fontLoading = null;    // the font's loading, until it is done
let fontSize = 11;

// An uncompressed BMP (1, 4, 8, 24 or 32 bits a pixel, rows either way
// up) drawn into a canvas of its own at once; null for any other kind,
// which the browser then decodes.
function bmpCanvas(bmp) {
  const view = new DataView(bmp.buffer, bmp.byteOffset, bmp.byteLength);
  if (bmp.length < 54 || bmp[0] !== 0x42 || bmp[1] !== 0x4D) return null;
  const offset = view.getUint32(10, true), header = view.getUint32(14, true);
  const width = view.getInt32(18, true), rawHeight = view.getInt32(22, true);
  const bits = view.getUint16(28, true), compression = view.getUint32(30, true);
  const height = Math.abs(rawHeight), stride = ((width * bits + 31) >> 5) << 2;
  if (header < 40 || width <= 0 || height === 0 || compression !== 0 || ![1, 4, 8, 24, 32].includes(bits) ||
      offset + stride * height > bmp.length) return null;
  const palette = new Uint32Array(256);
  if (bits <= 8) {
    const used = Math.min(view.getUint32(46, true) || (1 << bits), 1 << bits);
    for (let i = 0, at = 14 + header; i < used && at + 3 <= bmp.length; i += 1, at += 4) {
      palette[i] = (0xFF000000 | (bmp[at] << 16) | (bmp[at + 1] << 8) | bmp[at + 2]) >>> 0;
    }
  }
  const image = new ImageData(width, height);
  const out = new Uint32Array(image.data.buffer);  // RGBA bytes read as one little-endian word
  for (let y = 0; y < height; y += 1) {
    const at = offset + (rawHeight > 0 ? height - 1 - y : y) * stride, line = y * width;
    if (bits === 8) {
      for (let x = 0; x < width; x += 1) out[line + x] = palette[bmp[at + x]];
    } else if (bits >= 24) {
      const step = bits >> 3;
      for (let x = 0, p = at; x < width; x += 1, p += step) {
        out[line + x] = (0xFF000000 | (bmp[p] << 16) | (bmp[p + 1] << 8) | bmp[p + 2]) >>> 0;
      }
    } else {
      const perByte = 8 / bits, mask = (1 << bits) - 1;
      for (let x = 0; x < width; x += 1) {
        const byte = bmp[at + Math.floor(x / perByte)];
        out[line + x] = palette[(byte >> (8 - bits * (x % perByte + 1))) & mask];
      }
    }
  }
  const surface = document.createElement('canvas');
  surface.width = width;
  surface.height = height;
  surface.getContext('2d', {alpha: false}).putImageData(image, 0, 0);
  return surface;
}

// Decodes the picture once; a kind of BMP bmpCanvas does not read goes to
// the browser's decoder, and `done` resolves when either has finished.
function decodePicture(decoded) {
  if (decoded.bitmap || !decoded.bmp || decoded.decoding) return;
  decoded.bitmap = bmpCanvas(decoded.bmp);
  if (decoded.bitmap) {
    decoded.bmp = null;
    decoded.finish();
    return;
  }
  decoded.decoding = true;
  createImageBitmap(new Blob([decoded.bmp], {type: 'image/bmp'}),
                    {colorSpaceConversion: 'none', premultiplyAlpha: 'none'})
    .then((bitmap) => { decoded.bitmap = bitmap; }, () => {})
    .then(() => { decoded.bmp = null; decoded.finish(); });
}

// The file is gzip-compressed; a server that already undid that for the
// browser, or the service worker's cache, hands over the plain bytes, which
// are taken as they are.
function unpacked(buffer) {
  const head = new Uint8Array(buffer, 0, Math.min(2, buffer.byteLength));
  if (head[0] !== 0x1F || head[1] !== 0x8B) return buffer;
  return new Response(new Blob([buffer]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
}

const picturesArrived = fetch('pictures.bin').then((answer) => answer.arrayBuffer()).then(unpacked).then((buffer) => {
  const bytes = new Uint8Array(buffer), view = new DataView(buffer);
  for (let at = 0; at < bytes.length;) {
    const end = bytes.indexOf(0, at);
    if (end < 0 || end + 5 > bytes.length) break;
    const name = String.fromCharCode(...bytes.subarray(at, end)).toLowerCase();
    const size = view.getUint32(end + 1, true);
    const decoded = {bmp: bytes.subarray(end + 5, end + 5 + size), bitmap: null, decoding: false, finish: null,
                     done: null};
    decoded.done = new Promise((resolve) => { decoded.finish = resolve; });
    picturesByName[name] = decoded;
    at = end + 5 + size;
  }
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
    if (decoded) decodePicture(decoded);
    if (decoded && decoded.bitmap) pictures[id] = decoded.bitmap;
    return pictures[id] ? 1 : 0;
  },
  pictureDecoded(id) {
    return picturesArrived.then(() => {
      const decoded = picturesByName[named[id]];
      if (decoded) decodePicture(decoded);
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
