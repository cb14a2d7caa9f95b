# The fuzz targets, NAME:LIBRARY for NAME.cpp and the library it links. The
# fuzz build makes them; the main build's tests run each briefly.
set(FERROWICK_FUZZ_TARGETS
  AbiSerializerFuzzer:Chain
  AbiTemplateFuzzer:Chain
  Base58DecodeFuzzer:Crypto
  CreateTransactionFuzzer:Chain
  HexBytesFuzzer:Chain
  HistoryReplyFuzzer:Jobs
  NodeErrorFuzzer:Jobs
  PackedTransactionFuzzer:Chain
  PackerUnpackFuzzer:Wallet
  PublicKeyDecodeFuzzer:Crypto
  RequiredKeysFuzzer:Jobs
  SavedPasswordsFuzzer:Wallet
  SignedTransactionFuzzer:Chain
  TableRowsFuzzer:Jobs
  ValidateSignatureFuzzer:Chain
  WalletUnlockFuzzer:Wallet
  WifDecodeFuzzer:Crypto)
