/*
 * Feeds raw bytes to the CSC answer reader, tolerating worded refusals.
 */
#include "dfe/nfecomponent/messages/RetAdmCSCNFCe.h"
#include "fuzz/FuzzInput.h"

QK_FUZZ_ANSWER_READER(qk::TRetAdmCSCNFCe())
