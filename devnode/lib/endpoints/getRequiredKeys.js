'use strict';
// get_required_keys: which of the offered keys the declared authorizations
// need. Only the authorizations of the transaction are read, so a header the
// node would not take (a full reference block number, unknown members) does
// not matter here.
const { PublicKey } = require('@wharfkit/antelope');
const p = require('../params');
const { fail } = require('../errors');
const { isValidName } = require('../names');
const { AuthorityChecker, levelText } = require('../authority');
const { lieInRequiredKeys } = require('../lies');

function readKeys(params) {
  return p.array(params, 'available_keys').map((text) => {
    try {
      if (typeof text !== 'string') throw new Error('not a text');
      return { text, key: PublicKey.from(text) };
    } catch {
      fail('public_key_type_exception', `Invalid public key: ${JSON.stringify(text)}`);
    }
  });
}

function readLevels(transaction) {
  const levels = [];
  for (const key of ['context_free_actions', 'actions']) {
    const actions = transaction[key] === undefined ? [] : transaction[key];
    if (!Array.isArray(actions)) fail('transaction_type_exception', `Field '${key}' of the transaction must be an array`);
    for (const action of actions) {
      const authorization = action && action.authorization !== undefined ? action.authorization : [];
      if (!Array.isArray(authorization)) fail('transaction_type_exception', 'an action\'s authorization must be an array');
      authorization.forEach((level) => levels.push(readLevel(level)));
    }
  }
  return levels;
}

function readLevel(level) {
  if (!level || !isValidName(level.actor) || !isValidName(level.permission)) {
    fail('transaction_type_exception', `Invalid authorization ${JSON.stringify(level)}`);
  }
  return { actor: level.actor, permission: level.permission };
}

function getRequiredKeys(node, params) {
  const offered = readKeys(params);
  const levels = readLevels(p.object(params, 'transaction'));
  const checker = new AuthorityChecker(node.state, offered.map((o) => o.key));
  for (const level of levels) {
    if (!node.state.permission(level.actor, level.permission)) {
      fail('permission_query_exception', `permission '${levelText(level)}' does not exist`);
    }
    if (!checker.satisfiedLevel(level)) {
      fail('unsatisfied_authorization', `transaction declares authority '${levelText(level)}', but does not have signatures for it.`);
    }
  }
  const required = new Set();
  for (const { text, key } of offered) {
    if (checker.used.has(key.toLegacyString())) required.add(text);
  }
  return { required_keys: lieInRequiredKeys(node.lie, [...required], offered.map((o) => o.text)) };
}

module.exports = { getRequiredKeys };
