// A distribution answer: its documents come Base64-encoded and compressed,
// and are unpacked within the limit of a fiscal document.
#include "dfe/runtime/RetDistDFeInt.h"
#include "fuzz/FuzzInput.h"

QK_FUZZ_ANSWER_READER(qk::TRetDistDFeInt("NFe"))
