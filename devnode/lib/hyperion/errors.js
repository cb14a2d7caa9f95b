'use strict';
// Hyperion's own error replies: its web framework's shape, not a node's.

const STATUS_TEXT = { 400: 'Bad Request', 404: 'Not Found', 500: 'Internal Server Error' };

class HyperionError extends Error {
  constructor(status, message, code = null) {
    super(message);
    this.status = status;
    this.code = code;
  }

  toReply() {
    const json = { statusCode: this.status, ...(this.code ? { code: this.code } : {}), error: STATUS_TEXT[this.status], message: this.message };
    return { status: this.status, json };
  }
}

function invalid(where, message) {
  throw new HyperionError(400, `${where} ${message}`, 'FST_ERR_VALIDATION');
}

module.exports = { HyperionError, invalid };
