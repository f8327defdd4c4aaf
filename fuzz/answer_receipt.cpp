/*
 * Reads the input as a receipt answer, built with "NFe".
 */
#include "dfe/runtime/RetConsReciDFe.h"
#include "fuzz/FuzzInput.h"

QK_FUZZ_ANSWER_READER(qk::TRetConsReciDFe("NFe"))
