/*
 * Feeds raw bytes to the voiding answer reader, tolerating worded refusals.
 */
#include "dfe/nfecomponent/messages/RetInutNFe.h"
#include "fuzz/FuzzInput.h"

QK_FUZZ_ANSWER_READER(qk::TRetInutNFe())
