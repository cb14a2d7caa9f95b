'use strict';
// The checks a node makes on the declared authorizations before any action
// runs, keys aside: eosio's permission actions name the one permission
// allowed to make the change, and every other action needs at least the
// permission its authorizer linked to it (active where none is linked).
const { fail } = require('./errors');
const { levelText } = require('./authority');

const ANY = 'eosio.any';
const PERMISSION_ACTIONS = new Set(['updateauth', 'deleteauth', 'linkauth', 'unlinkauth']);

// Whether permission `held` of the account is `wanted` or one of its
// ancestors; owner stands above all.
function satisfies(state, actor, held, wanted) {
  for (let name = wanted; name; name = (state.permission(actor, name) || {}).parent) {
    if (name === held) return true;
  }
  return false;
}

// The linked permission for the action, the contract-wide link, or null.
function linkedPermission(state, account, code, type) {
  const link = state.link(account, code, type) || state.link(account, code, '');
  return link ? link.requirement : null;
}

// The least permission of the account an action needs; null for a link to
// eosio.any, which any permission meets.
function minimumPermission(state, account, code, type) {
  const linked = linkedPermission(state, account, code, type);
  if (linked === null) return 'active';
  return linked === ANY ? null : linked;
}

function existing(state, level) {
  if (!state.permission(level.actor, level.permission)) {
    fail('permission_query_exception', `permission '${levelText(level)}' does not exist`);
  }
  return level;
}

function singleAuthorization(state, act, account, what, owner) {
  if (act.authorization.length !== 1) {
    fail('irrelevant_auth_exception', `${what} action should only have one declared authorization`);
  }
  const [auth] = act.authorization;
  if (auth.actor !== account) {
    fail('irrelevant_auth_exception', `the owner of the ${owner} needs to be the actor of the declared authorization`);
  }
  return existing(state, auth);
}

// what: the action as the refusal names it ('updateauth action', 'action').
function requireSatisfies(state, what, auth, minimum) {
  if (!satisfies(state, auth.actor, auth.permission, minimum)) {
    fail('irrelevant_auth_exception', `${what} declares irrelevant authority '${levelText(auth)}'; minimum authority is ${levelText({ actor: auth.actor, permission: minimum })}`);
  }
}

const PERMISSION_CHECKS = {
  updateauth(state, act, data) {
    const auth = singleAuthorization(state, act, data.account, 'updateauth', 'affected permission');
    const target = state.permission(data.account, data.permission) ? data.permission : data.parent;
    existing(state, { actor: data.account, permission: target });
    requireSatisfies(state, 'updateauth action', auth, target);
  },
  deleteauth(state, act, data) {
    const auth = singleAuthorization(state, act, data.account, 'deleteauth', 'permission to delete');
    existing(state, { actor: data.account, permission: data.permission });
    requireSatisfies(state, 'deleteauth action', auth, data.permission);
  },
  linkauth(state, act, data) {
    const auth = singleAuthorization(state, act, data.account, 'link', 'linked permission');
    if (data.code === 'eosio' && PERMISSION_ACTIONS.has(data.type)) {
      fail('action_validate_exception', `Cannot link eosio::${data.type} to a minimum permission`);
    }
    const minimum = minimumPermission(state, data.account, data.code, data.type);
    if (minimum !== null) requireSatisfies(state, 'link action', auth, minimum);
  },
  unlinkauth(state, act, data) {
    const auth = singleAuthorization(state, act, data.account, 'unlink', 'linked permission');
    const linked = linkedPermission(state, data.account, data.code, data.type);
    if (linked === null) {
      fail('transaction_exception', `cannot unlink non-existent permission link of account '${data.account}' for actions matching '${data.code}::${data.type}'`);
    }
    if (linked !== ANY) requireSatisfies(state, 'unlink action', auth, linked);
  },
};

// decode(act): the action's arguments, for eosio's permission actions.
function checkDeclaredAuthorizations(state, actions, decode) {
  for (const act of actions) {
    const special = act.account === 'eosio' && PERMISSION_CHECKS[act.name];
    if (special) {
      special(state, act, decode(act));
      continue;
    }
    for (const level of act.authorization) {
      existing(state, level);
      const minimum = minimumPermission(state, level.actor, act.account, act.name);
      if (minimum !== null && state.permission(level.actor, minimum)) {
        requireSatisfies(state, 'action', level, minimum);
      }
    }
  }
}

module.exports = {
  checkDeclaredAuthorizations, satisfies, minimumPermission, ANY, PERMISSION_ACTIONS,
};
