'use strict';
// The Hyperion history service in front of the node: its routes, each
// answering one method only, and its own error replies.
const { HyperionError } = require('./errors');
const v2 = require('./v2');
const v1 = require('./v1');

const ROUTES = {
  'GET /v2/history/get_actions': v2.getActions,
  'GET /v2/history/get_creator': v2.getCreator,
  'GET /v2/state/get_key_accounts': v2.getKeyAccounts,
  'GET /v2/state/get_tokens': v2.getTokens,
  'GET /v2/history/get_transaction': v2.getTransaction,
  'POST /v1/history/get_actions': v1.getActions,
  'POST /v1/history/get_controlled_accounts': v1.getControlledAccounts,
  'POST /v1/history/get_transaction': v1.getTransaction,
};

function isHyperionPath(path) {
  return path === '/v2' || path.startsWith('/v2/') || path.startsWith('/v1/history/');
}

function parseBody(body) {
  const text = body.toString('utf8');
  if (text.trim() === '') return {};
  let value;
  try {
    value = JSON.parse(text);
  } catch {
    throw new HyperionError(400, "Body is not valid JSON but content-type is set to 'application/json'", 'FST_ERR_CTP_INVALID_JSON_BODY');
  }
  if (typeof value !== 'object' || value === null || Array.isArray(value)) {
    throw new HyperionError(400, 'body must be object', 'FST_ERR_VALIDATION');
  }
  return value;
}

function hyperionAnswer(node) {
  return (method, path, query, body) => {
    try {
      const key = `${method} ${path}`;
      const route = Object.prototype.hasOwnProperty.call(ROUTES, key) ? ROUTES[key] : null;
      if (!route) throw new HyperionError(404, `Route ${method}:${path} not found`);
      const input = method === 'GET' ? Object.fromEntries(query) : parseBody(body);
      return { status: 200, json: route(node, input) };
    } catch (error) {
      if (error instanceof HyperionError) return error.toReply();
      return new HyperionError(500, String(error && error.message ? error.message : error)).toReply();
    }
  };
}

module.exports = { hyperionAnswer, isHyperionPath };
