/*
 * Feeds raw bytes to the sending answer reader, tolerating worded refusals.
 */
#include "dfe/nfecomponent/messages/RetEnvNFe.h"
#include "fuzz/FuzzInput.h"

QK_FUZZ_ANSWER_READER(qk::TretEnvNFe())
