/*
 * Reads the input as a service status answer, built with "NFe".
 */
#include "dfe/runtime/RetConsStatServ.h"
#include "fuzz/FuzzInput.h"

QK_FUZZ_ANSWER_READER(qk::TRetConsStatServ("NFe"))
