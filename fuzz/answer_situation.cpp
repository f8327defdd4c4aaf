/*
 * Feeds raw bytes to the situation answer reader, tolerating worded refusals.
 */
#include "dfe/nfecomponent/messages/RetConsSitNFe.h"
#include "fuzz/FuzzInput.h"

QK_FUZZ_ANSWER_READER(qk::TRetConsSitNFe())
