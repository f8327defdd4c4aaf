/* A PKCS#11 module in front of the software token that blocks the user PIN
 * after three wrong tries in a row, as smart cards and tokens do. The count
 * lives in the file QK_LOCKOUT_STATE names, as it would on the card. */

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

#include <p11-kit/pkcs11.h>

#define MAX_TRIES 3

static CK_FUNCTION_LIST_PTR target;
static CK_FUNCTION_LIST wrapped;

static int ReadFailures(void) {
    const char* path = getenv("QK_LOCKOUT_STATE");
    int failures = 0;
    FILE* f = path ? fopen(path, "r") : NULL;
    if (f) {
        if (fscanf(f, "%d", &failures) != 1) failures = 0;
        fclose(f);
    }
    return failures;
}

static void WriteFailures(int failures) {
    const char* path = getenv("QK_LOCKOUT_STATE");
    FILE* f = path ? fopen(path, "w") : NULL;
    if (f) {
        fprintf(f, "%d", failures);
        fclose(f);
    }
}

static CK_RV Login(CK_SESSION_HANDLE session, CK_USER_TYPE user, CK_UTF8CHAR_PTR pin, CK_ULONG length) {
    if (user != CKU_USER) return target->C_Login(session, user, pin, length);
    const int failures = ReadFailures();
    if (failures >= MAX_TRIES) return CKR_PIN_LOCKED;
    const CK_RV rv = target->C_Login(session, user, pin, length);
    if (rv == CKR_PIN_INCORRECT) WriteFailures(failures + 1);
    if (rv == CKR_OK) WriteFailures(0);
    return rv;
}

static CK_RV GetTokenInfo(CK_SLOT_ID slot, CK_TOKEN_INFO_PTR info) {
    const CK_RV rv = target->C_GetTokenInfo(slot, info);
    if (rv == CKR_OK && ReadFailures() >= MAX_TRIES) info->flags |= CKF_USER_PIN_LOCKED;
    return rv;
}

CK_RV C_GetFunctionList(CK_FUNCTION_LIST_PTR_PTR list) {
    if (target == NULL) {
        const char* module = getenv("QK_LOCKOUT_TARGET");
        void* handle = dlopen(module ? module : "/usr/lib/softhsm/libsofthsm2.so", RTLD_NOW | RTLD_LOCAL);
        if (handle == NULL) return CKR_GENERAL_ERROR;
        CK_C_GetFunctionList get = (CK_C_GetFunctionList)dlsym(handle, "C_GetFunctionList");
        if (get == NULL || get(&target) != CKR_OK) return CKR_GENERAL_ERROR;
        wrapped = *target;
        wrapped.C_Login = Login;
        wrapped.C_GetTokenInfo = GetTokenInfo;
    }
    *list = &wrapped;
    return CKR_OK;
}
