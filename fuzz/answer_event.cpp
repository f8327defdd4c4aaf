/*
 * Feeds raw bytes to the event answer reader, tolerating worded refusals.
 */
#include "dfe/nfecomponent/messages/RetEventoNFe.h"
#include "fuzz/FuzzInput.h"

QK_FUZZ_ANSWER_READER(qk::TRetEventoNFe())
