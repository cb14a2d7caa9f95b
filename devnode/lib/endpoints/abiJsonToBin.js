'use strict';
// abi_json_to_bin: the contract's ABI packs the action arguments.
const p = require('../params');
const { fail } = require('../errors');
const { lieInArgs } = require('../lies');

function abiJsonToBin(node, params) {
  const code = p.name(params, 'code');
  const action = p.string(params, 'action');
  const args = p.member(params, 'args');
  if (!node.state.account(code)) fail('account_query_exception', `Contract can't be found ${code}`);
  const contract = node.contract(code);
  if (!contract) fail('abi_not_found_exception', `No ABI found for ${code}`);
  const type = contract.abi.actionType(action);
  if (!type) fail('action_validate_exception', `Unknown action ${action} in contract ${code}`);
  try {
    const packed = contract.abi.encode(type, args);
    const told = lieInArgs(node.lie, args);
    return { binargs: (told === args ? packed : contract.abi.encode(type, told)).hexString };
  } catch (error) {
    const expected = JSON.stringify(contract.abi.actionFields(action));
    fail('invalid_action_args_exception', [
      `'${JSON.stringify(args)}' is invalid args for action '${action}' code '${code}'. expected '${expected}'`,
      error.message,
    ]);
  }
}

module.exports = { abiJsonToBin };
