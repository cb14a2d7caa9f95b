'use strict';
// Misbehaving replies for reliability tests: MODE[:PATH], where MODE is one
// of empty, html, truncate, garbage, huge, slow:MS, hang, reset or drop. The
// request is still handled first; only its reply goes wrong, as when a node
// did the work and the answer was lost on the way.
const crypto = require('crypto');

const SIMPLE_MODES = new Set(['empty', 'html', 'truncate', 'garbage', 'huge', 'hang', 'reset', 'drop']);
const HUGE_BYTES = 10 * 1024 * 1024;
const GARBAGE_BYTES = 4096;
const HTML_502 = '<html>\r\n<head><title>502 Bad Gateway</title></head>\r\n<body>\r\n'
  + '<center><h1>502 Bad Gateway</h1></center>\r\n<hr><center>nginx</center>\r\n</body>\r\n</html>\r\n';

// Returns { mode, ms, path } or throws with a message for the command line.
function parseFault(text) {
  const parts = text.split(':');
  const mode = parts.shift();
  let ms = 0;
  if (mode === 'slow') {
    const value = parts.shift();
    if (!/^[0-9]+$/.test(value || '')) throw new Error(`--fault slow needs a delay in milliseconds: ${text}`);
    ms = Number(value);
  } else if (!SIMPLE_MODES.has(mode)) {
    throw new Error(`unknown fault mode '${mode}'`);
  }
  const path = parts.length ? parts.join(':') : null;
  if (path !== null && !path.startsWith('/')) throw new Error(`fault path must start with /: ${text}`);
  return { mode, ms, path };
}

// A fault for the path beats one for every path.
function faultFor(faults, path) {
  return faults.find((f) => f.path === path) || faults.find((f) => f.path === null) || null;
}

function send(res, status, type, body) {
  if (res.destroyed) return;
  res.writeHead(status, { 'Content-Type': type, 'Content-Length': body.length });
  res.end(body);
}

function sendReply(res, reply) {
  send(res, reply.status, 'application/json', Buffer.from(JSON.stringify(reply.json)));
}

function hugeBody(json) {
  const padded = { padding: 'x'.repeat(HUGE_BYTES), ...json };
  return Buffer.from(JSON.stringify(padded));
}

function deliver(res, reply, fault) {
  if (!fault) return sendReply(res, reply);
  const body = Buffer.from(JSON.stringify(reply.json));
  switch (fault.mode) {
    case 'empty': return send(res, 200, 'application/json', Buffer.alloc(0));
    case 'html': return send(res, 502, 'text/html', Buffer.from(HTML_502));
    case 'truncate': return send(res, reply.status, 'application/json', body.subarray(0, Math.floor(body.length / 2)));
    case 'garbage': return send(res, 200, 'application/json', crypto.randomBytes(GARBAGE_BYTES));
    case 'huge': return send(res, reply.status, 'application/json', hugeBody(reply.json));
    case 'slow': return setTimeout(() => sendReply(res, reply), fault.ms).unref();
    case 'hang': return undefined;
    case 'reset': return resetConnection(res.socket);
    case 'drop': return res.socket && res.socket.destroy();
    default: throw new Error(`unhandled fault mode ${fault.mode}`);
  }
}

function resetConnection(socket) {
  if (!socket) return;
  if (typeof socket.resetAndDestroy === 'function') socket.resetAndDestroy();
  else socket.destroy();
}

module.exports = { parseFault, faultFor, deliver, sendReply };
