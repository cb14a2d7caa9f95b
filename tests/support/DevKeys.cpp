/*
 * Defines the shared keys; the header's extern gives them external linkage.
 */
#include "support/DevKeys.h"

const QString devPrivateKey = "5KVfyNngiW6IyNibhN93JFOIL4PstvFW2drAuOdxNcR60egvLV7";
const QString devPublicKey = "EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV";
