#pragma once

// Selects wallets by lock state; a wallet matches when the selector is
// state_all or equals its isLocked() taken as 0 or 1.
enum wallet_state {
    state_all = -1,
    state_unlocked = 0,
    state_locked = 1,
};
