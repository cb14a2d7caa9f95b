'use strict';
// Error replies in the shape real EOS nodes send, so that whatever reads them
// sees familiar codes, names and texts.

const KINDS = {
  exception: [0, 'exception', 'unspecified'],
  parse_error_exception: [4, 'parse_error_exception', 'Parse Error'],
  bad_cast_exception: [7, 'bad_cast_exception', 'Bad Cast'],
  chain_type_exception: [3010000, 'chain_type_exception', 'chain type exception'],
  name_type_exception: [3010001, 'name_type_exception', 'Invalid name'],
  public_key_type_exception: [3010002, 'public_key_type_exception', 'Invalid public key'],
  transaction_type_exception: [3010006, 'transaction_type_exception', 'Invalid transaction'],
  block_id_type_exception: [3010008, 'block_id_type_exception', 'Invalid block ID'],
  packed_transaction_type_exception: [3010010, 'packed_transaction_type_exception', 'Invalid packed transaction'],
  abi_not_found_exception: [3015001, 'abi_not_found_exception', 'No ABI found'],
  unpack_exception: [3015013, 'unpack_exception', 'Unpack data exception'],
  transaction_exception: [3040000, 'transaction_exception', 'Transaction exception'],
  tx_no_action: [3040002, 'tx_no_action', 'Transaction should have at least one normal action'],
  tx_no_auths: [3040003, 'tx_no_auths', 'Transaction should have at least one required authority'],
  cfa_irrelevant_auth: [3040004, 'cfa_irrelevant_auth', 'Context-free action should have no required authority'],
  expired_tx_exception: [3040005, 'expired_tx_exception', 'Expired Transaction'],
  tx_exp_too_far_exception: [3040006, 'tx_exp_too_far_exception', 'Transaction Expiration Too Far'],
  invalid_ref_block_exception: [3040007, 'invalid_ref_block_exception', 'Invalid Reference Block'],
  tx_duplicate: [3040008, 'tx_duplicate', 'Duplicate transaction'],
  unknown_transaction_compression: [3040014, 'unknown_transaction_compression', 'Unknown transaction compression'],
  action_validate_exception: [3050000, 'action_validate_exception', 'Action validate exception'],
  account_name_exists_exception: [3050001, 'account_name_exists_exception', 'Account name already exists'],
  invalid_action_args_exception: [3050002, 'invalid_action_args_exception', 'Invalid Action Arguments'],
  eosio_assert_message_exception: [3050003, 'eosio_assert_message_exception', 'eosio_assert_message assertion failure'],
  permission_query_exception: [3060001, 'permission_query_exception', 'Permission Query Exception'],
  account_query_exception: [3060002, 'account_query_exception', 'Account Query Exception'],
  contract_table_query_exception: [3060003, 'contract_table_query_exception', 'Contract Table Query Exception'],
  tx_duplicate_sig: [3090001, 'tx_duplicate_sig', 'Duplicate signature included'],
  tx_irrelevant_sig: [3090002, 'tx_irrelevant_sig', 'Irrelevant signature included'],
  unsatisfied_authorization: [3090003, 'unsatisfied_authorization', 'Provided keys, permissions, and delays do not satisfy declared authorizations'],
  missing_auth_exception: [3090004, 'missing_auth_exception', 'Missing required authority'],
  irrelevant_auth_exception: [3090005, 'irrelevant_auth_exception', 'Irrelevant authority included'],
  unknown_block_exception: [3100002, 'unknown_block_exception', 'Unknown block'],
  invalid_http_request: [3200006, 'invalid_http_request', 'invalid http request'],
  ram_usage_exceeded: [3080001, 'ram_usage_exceeded', 'Account using more than allotted RAM usage'],
  wasm_serialization_error: [3070003, 'wasm_serialization_error', 'Serialization Error Processing WASM'],
  invalid_contract_vm_type: [3160006, 'invalid_contract_vm_type', 'Invalid contract vm type'],
  invalid_contract_vm_version: [3160007, 'invalid_contract_vm_version', 'Invalid contract vm version'],
  set_exact_code: [3160008, 'set_exact_code', 'Contract is already running this version of code'],
  abi_exception: [3015000, 'abi_exception', 'ABI exception'],
  crypto_api_exception: [3230000, 'crypto_api_exception', 'Crypto API Exception'],
};

const STATUS_TEXT = {
  400: 'Invalid Request',
  401: 'UnAuthorized',
  409: 'Conflict',
  404: 'Not Found',
  405: 'Method Not Allowed',
  413: 'Payload Too Large',
  500: 'Internal Service Error',
};

// A refusal that becomes an error reply; thrown inside request handling and
// caught once at the top, so the node keeps serving whatever went wrong.
class NodeError extends Error {
  // status: the HTTP status when the refusal always has the same one;
  // otherwise the profile decides (500 unless it names another).
  constructor(kind, messages, status = null) {
    const list = Array.isArray(messages) ? messages : [messages];
    super(list[0]);
    if (!KINDS[kind]) throw new Error(`unknown error kind ${kind}`);
    this.kind = kind;
    this.details = list;
    this.status = status;
  }

  statusIn(profile) {
    return this.status || (profile && profile.statusOf(this.kind)) || 500;
  }

  // Today's nodes name where in their source each detail was raised.
  toReply(profile = null) {
    const [code, name, what] = KINDS[this.kind];
    const status = this.statusIn(profile);
    const source = profile && profile.sourceDetails ? { file: 'devnode.js', line_number: 0, method: name } : {};
    return {
      code: status,
      message: STATUS_TEXT[status] || 'Internal Service Error',
      error: { code, name, what, details: this.details.map((message) => ({ message, ...source })) },
    };
  }
}

function fail(kind, messages, status) {
  throw new NodeError(kind, messages, status);
}

function assertMessage(condition, text) {
  if (!condition) fail('eosio_assert_message_exception', `assertion failure with message: ${text}`);
}

module.exports = { NodeError, fail, assertMessage };
