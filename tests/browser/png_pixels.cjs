// The pixels of a PNG as chromium's screenshots write them (8 bits a
// channel, RGB or RGBA, not interlaced): { width, height, rgba }.
"use strict";

const zlib = require("zlib");

const CHANNELS = { 2: 3, 6: 4 };  // colour type: RGB, RGBA

function paeth(left, up, upLeft) {
  const p = left + up - upLeft;
  const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
  return pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
}

// Undoes each row's filter in place; the rows follow their filter bytes.
function unfilter(data, width, height, channels) {
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = data[y * (stride + 1)];
    const line = data.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = y * stride;
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? rows[out + i - channels] : 0;
      const up = y > 0 ? rows[out - stride + i] : 0;
      const upLeft = y > 0 && i >= channels ? rows[out - stride + i - channels] : 0;
      const predicted = filter === 0 ? 0 : filter === 1 ? left : filter === 2 ? up
        : filter === 3 ? (left + up) >> 1 : filter === 4 ? paeth(left, up, upLeft) : null;
      if (predicted === null) throw new Error(`PNG filter ${filter}`);
      rows[out + i] = (line[i] + predicted) & 0xFF;
    }
  }
  return rows;
}

function decodePng(file) {
  if (file.readUInt32BE(0) !== 0x89504E47) throw new Error("not a PNG");
  let width = 0, height = 0, channels = 0;
  const compressed = [];
  for (let at = 8; at < file.length;) {
    const length = file.readUInt32BE(at);
    const type = file.toString("ascii", at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = CHANNELS[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0)
        throw new Error(`PNG of depth ${body[8]}, colour type ${body[9]}, interlace ${body[12]}`);
    } else if (type === "IDAT") {
      compressed.push(body);
    }
    at += 12 + length;
  }
  const rows = unfilter(zlib.inflateSync(Buffer.concat(compressed)), width, height, channels);
  if (channels === 4) return { width, height, rgba: rows };
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0, o = 0; i < rows.length; i += 3, o += 4) {
    rgba[o] = rows[i];
    rgba[o + 1] = rows[i + 1];
    rgba[o + 2] = rows[i + 2];
    rgba[o + 3] = 0xFF;
  }
  return { width, height, rgba };
}

module.exports = { decodePng };
