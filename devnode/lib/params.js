'use strict';
// Readers for the members of a request body, each refusing a missing member
// or one of the wrong type with an error reply instead of guessing.
const { fail } = require('./errors');
const { parseName } = require('./names');

function member(params, key) {
  if (params[key] === undefined || params[key] === null) fail('parse_error_exception', `Missing field '${key}'`);
  return params[key];
}

function string(params, key, fallback) {
  const value = params[key] === undefined && fallback !== undefined ? fallback : member(params, key);
  if (typeof value !== 'string') fail('bad_cast_exception', `Field '${key}' must be a string`);
  return value;
}

function name(params, key) {
  return parseName(member(params, key), `Field '${key}'`).toString();
}

function bool(params, key, fallback) {
  const value = params[key] === undefined ? fallback : params[key];
  if (typeof value !== 'boolean') fail('bad_cast_exception', `Field '${key}' must be true or false`);
  return value;
}

function count(params, key, fallback) {
  const value = params[key] === undefined ? fallback : params[key];
  const number = typeof value === 'string' && /^[0-9]+$/.test(value) ? Number(value) : value;
  if (!Number.isSafeInteger(number) || number < 0) fail('bad_cast_exception', `Field '${key}' must be a non-negative integer`);
  return number;
}

function array(params, key, fallback) {
  const value = params[key] === undefined && fallback !== undefined ? fallback : member(params, key);
  if (!Array.isArray(value)) fail('bad_cast_exception', `Field '${key}' must be an array`);
  return value;
}

function object(params, key) {
  const value = member(params, key);
  if (typeof value !== 'object' || Array.isArray(value)) fail('bad_cast_exception', `Field '${key}' must be an object`);
  return value;
}

module.exports = { member, string, name, bool, count, array, object };
