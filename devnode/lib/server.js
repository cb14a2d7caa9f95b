'use strict';
// The HTTP side: Node's own http module, bodies up to a limit, JSON in and
// out, every failure turned into an error reply so the node keeps serving.
const http = require('http');
const { httpError } = require('./nodeApi');
const { deliver, faultFor, sendReply } = require('./faults');

const MAX_BODY_BYTES = 1024 * 1024;
const MAX_DRAIN_BYTES = 64 * 1024 * 1024;

// Calls done(body) once the whole body is in, or done(null) as soon as it
// is known to be over the limit; the rest of a large body is read and
// dropped so that the reply still reaches the client.
function readBody(req, done) {
  const declared = Number(req.headers['content-length'] || 0);
  const chunks = [];
  let size = 0;
  let over = declared > MAX_BODY_BYTES;
  if (over) done(null);
  req.on('data', (chunk) => {
    size += chunk.length;
    if (over) {
      if (size > MAX_DRAIN_BYTES) req.socket.destroy();
      return;
    }
    if (size > MAX_BODY_BYTES) {
      over = true;
      chunks.length = 0;
      done(null);
      return;
    }
    chunks.push(chunk);
  });
  req.on('end', () => {
    if (!over) done(Buffer.concat(chunks));
  });
  req.on('error', () => {});
}

function handle(answer, faults, req, res) {
  const [path, query = ''] = (req.url || '').split(/\?(.*)/s);
  readBody(req, (body) => {
    if (body === null) {
      res.setHeader('Connection', 'close');
      sendReply(res, httpError(413, 'invalid_http_request', `Request body is larger than ${MAX_BODY_BYTES} bytes`));
      return;
    }
    deliver(res, answer(req.method, path, new URLSearchParams(query), body), faultFor(faults, path));
  });
}

// answer(method, path, query, body) gives the reply { status, json }.
function createServer(answer, { faults = [] } = {}) {
  const sockets = new Set();
  const server = http.createServer((req, res) => handle(answer, faults, req, res));
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  server.on('clientError', (error, socket) => {
    if (socket.writable) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
    else socket.destroy();
  });
  // Closes the listener and every open connection, hanging ones included.
  server.shutdown = (callback) => {
    server.close(callback);
    for (const socket of sockets) socket.destroy();
  };
  return server;
}

module.exports = { createServer };
