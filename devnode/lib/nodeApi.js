'use strict';
// The node's answers: its /v1/chain/* endpoints (those of its profile) and,
// when they share the node's port, Hyperion's routes.
const { endpointsFor } = require('./endpoints');
const { NodeError } = require('./errors');
const { isHyperionPath } = require('./hyperion');

function httpError(status, kind, message, profile = null) {
  return { status, json: new NodeError(kind, message, status).toReply(profile) };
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

// hyperion: the answer for Hyperion's routes, or null when they are served
// on a port of their own.
function nodeAnswer(node, hyperion) {
  const { profile } = node;
  const endpoints = endpointsFor(profile);
  return (method, path, query, body) => {
    if (hyperion && isHyperionPath(path)) return hyperion(method, path, query, body);
    const endpoint = Object.prototype.hasOwnProperty.call(endpoints, path) ? endpoints[path] : null;
    if (!endpoint) return httpError(404, 'exception', 'Unknown Endpoint', profile);
    if (method !== 'GET' && method !== 'POST') {
      return httpError(405, 'invalid_http_request', `Method ${method} is not served`, profile);
    }
    try {
      const params = endpoint.body === 'none' ? null : parseBody(body, endpoint.body);
      const status = endpoint.accepts ? profile.pushStatus : 200;
      return { status, json: endpoint.handler(node, params) };
    } catch (error) {
      if (error instanceof NodeError) return { status: error.statusIn(profile), json: error.toReply(profile) };
      return httpError(500, 'exception', String(error && error.message ? error.message : error), profile);
    }
  };
}

module.exports = { nodeAnswer, httpError };
