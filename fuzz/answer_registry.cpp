/*
 * Feeds raw bytes to the registry answer reader, tolerating worded refusals.
 */
#include "dfe/nfecomponent/messages/RetConsCad.h"
#include "fuzz/FuzzInput.h"

QK_FUZZ_ANSWER_READER(qk::TRetConsCad())
