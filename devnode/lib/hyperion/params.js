'use strict';
// Readers for Hyperion's query string and body members, refusing what its
// request schemas refuse.
const { PublicKey } = require('@wharfkit/antelope');
const { isValidName } = require('../names');
const { invalid } = require('./errors');

function text(source, where, key, { required = false } = {}) {
  const value = source[key];
  if (value === undefined || value === null || value === '') {
    if (required) invalid(where, `must have required property '${key}'`);
    return null;
  }
  if (typeof value !== 'string') invalid(where, `/${key} must be string`);
  return value;
}

function name(source, where, key, options) {
  const value = text(source, where, key, options);
  if (value !== null && !isValidName(value)) invalid(where, `/${key} must match the format of an account name`);
  return value;
}

function integer(source, where, key, fallback, min) {
  const value = source[key];
  if (value === undefined || value === null || value === '') return fallback;
  const number = typeof value === 'string' && /^-?[0-9]+$/.test(value) ? Number(value) : value;
  if (!Number.isSafeInteger(number)) invalid(where, `/${key} must be integer`);
  if (number < min) invalid(where, `/${key} must be >= ${min}`);
  return number;
}

function time(source, where, key) {
  const value = text(source, where, key);
  if (value === null) return null;
  const ms = Date.parse(/[zZ]|[+-]\d\d:\d\d$/.test(value) ? value : `${value}Z`);
  if (Number.isNaN(ms)) invalid(where, `/${key} must be a date`);
  return ms;
}

function publicKey(source, where, key) {
  const value = text(source, where, key, { required: true });
  try {
    return PublicKey.from(value).toLegacyString();
  } catch {
    return invalid(where, `/${key} must be a public key`);
  }
}

module.exports = { text, name, integer, time, publicKey };
