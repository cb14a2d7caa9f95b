'use strict';
// The HTTP side: Node's own http module, bodies up to a limit, JSON in and
// out, every failure turned into an error reply so the node keeps serving.
const http = require('http');
const { ENDPOINTS } = require('./endpoints');
const { NodeError } = require('./errors');
const { deliver, faultFor, sendReply } = require('./faults');

const MAX_BODY_BYTES = 1024 * 1024;
const MAX_DRAIN_BYTES = 64 * 1024 * 1024;

function httpError(status, kind, message) {
  return { status, json: new NodeError(kind, message, status).toReply() };
}

function unknownEndpoint() {
  return httpError(404, 'exception', 'Unknown Endpoint');
}

function parseBody(body, shape) {
  const text = body.toString('utf8');
  if (text.trim() === '') throw new NodeError('invalid_http_request', 'A Request body is required', 400);
  let value;
  try {
    value = JSON.parse(text);
  } catch {
    value = undefined;
  }
  const isArray = Array.isArray(value);
  const fits = shape === 'array' ? isArray : typeof value === 'object' && value !== null && !isArray;
  if (!fits) throw new NodeError('invalid_http_request', 'Unable to parse valid input from POST body', 400);
  return value;
}

function answer(node, method, path, body) {
  const endpoint = Object.prototype.hasOwnProperty.call(ENDPOINTS, path) ? ENDPOINTS[path] : null;
  if (!endpoint) return unknownEndpoint();
  if (method !== 'GET' && method !== 'POST') return httpError(405, 'invalid_http_request', `Method ${method} is not served`);
  try {
    const params = endpoint.body === 'none' ? null : parseBody(body, endpoint.body);
    return { status: 200, json: endpoint.handler(node, params) };
  } catch (error) {
    if (error instanceof NodeError) return { status: error.status, json: error.toReply() };
    return httpError(500, 'exception', String(error && error.message ? error.message : error));
  }
}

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

function handle(node, faults, req, res) {
  const path = (req.url || '').split('?')[0];
  readBody(req, (body) => {
    if (body === null) {
      res.setHeader('Connection', 'close');
      sendReply(res, httpError(413, 'invalid_http_request', `Request body is larger than ${MAX_BODY_BYTES} bytes`));
      return;
    }
    deliver(res, answer(node, req.method, path, body), faultFor(faults, path));
  });
}

function createServer(node, { faults = [] } = {}) {
  const sockets = new Set();
  const server = http.createServer((req, res) => handle(node, faults, req, res));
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
