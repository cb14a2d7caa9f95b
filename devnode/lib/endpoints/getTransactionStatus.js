'use strict';
// get_transaction_status {"id"}: where the node's record of a transaction
// stands, as today's nodes with transaction finality tracking answer it.
const { fail } = require('../errors');

function getTransactionStatus(node, params) {
  const { id } = params;
  if (typeof id !== 'string' || !/^[0-9a-fA-F]{64}$/.test(id)) {
    fail('invalid_http_request', 'Unable to parse valid input from POST body', 400);
  }
  return node.transactionStatus.reply(id.toLowerCase());
}

module.exports = { getTransactionStatus };
