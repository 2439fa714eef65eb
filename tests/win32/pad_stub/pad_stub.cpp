// A stand-in for xinput1_4.dll in the gamepad tests under Wine: the pads it
// reports are what the test last wrote. On every call it reads the file named
// by QUARVELLE_PAD_STATE afresh:
//
//   <sequence number>
//   <user index> <wButtons> <left stick x> <left stick y>   (a line per pad)
//
// Without QUARVELLE_PAD_STATE, QUARVELLE_PAD_IDLE=1 reports one pad at user
// index 0 with nothing pressed and touches no file, so that a benchmark
// counts the program's own cost of reading a pad.
//
// A user index with no line has no pad; a missing file, none at all. After
// each call it writes "<sequence number> <calls so far>" to the file named by
// QUARVELLE_PAD_SEEN (replaced whole), so that the test knows which state
// the program has read for user index 0, the test's pad, and how often it
// asks after any.
#include <windows.h>
#include <xinput.h>

#include <cstdio>
#include <cstring>

namespace {

long Calls = 0;
long SeenSequence = 0;  // of the last call for user index 0

// The whole of a small file, terminated; empty when it cannot be read.
void ReadAll(const char* path, char* text, DWORD room) {
    text[0] = '\0';
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD got = 0;
    if (!ReadFile(file, text, room - 1, &got, nullptr)) got = 0;
    text[got] = '\0';
    CloseHandle(file);
}

void WriteAll(const char* path, const char* text) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
    CloseHandle(file);
}

}  // namespace

extern "C" __declspec(dllexport) DWORD WINAPI XInputGetState(DWORD user, XINPUT_STATE* state) {
    ++Calls;
    char path[MAX_PATH];
    char text[1024];
    text[0] = '\0';
    if (GetEnvironmentVariableA("QUARVELLE_PAD_STATE", path, sizeof path) - 1 < sizeof path - 1) {
        ReadAll(path, text, sizeof text);
    } else if (GetEnvironmentVariableA("QUARVELLE_PAD_IDLE", path, sizeof path) == 1 && path[0] == '1') {
        if (user != 0 || state == nullptr) return ERROR_DEVICE_NOT_CONNECTED;
        std::memset(state, 0, sizeof *state);
        return ERROR_SUCCESS;
    }
    long sequence = 0;
    int used = 0;
    DWORD result = ERROR_DEVICE_NOT_CONNECTED;
    if (std::sscanf(text, "%ld%n", &sequence, &used) == 1) {
        const char* at = text + used;
        unsigned index = 0, buttons = 0;
        int x = 0, y = 0;
        while (std::sscanf(at, "%u %u %d %d%n", &index, &buttons, &x, &y, &used) == 4) {
            at += used;
            if (index != user || state == nullptr) continue;
            std::memset(state, 0, sizeof *state);
            state->dwPacketNumber = static_cast<DWORD>(sequence);
            state->Gamepad.wButtons = static_cast<WORD>(buttons);
            state->Gamepad.sThumbLX = static_cast<SHORT>(x);
            state->Gamepad.sThumbLY = static_cast<SHORT>(y);
            result = ERROR_SUCCESS;
        }
    }
    if (user == 0) SeenSequence = sequence;
    if (GetEnvironmentVariableA("QUARVELLE_PAD_SEEN", path, sizeof path) - 1 < sizeof path - 1) {
        char seen[64];
        std::snprintf(seen, sizeof seen, "%ld %ld\n", SeenSequence, Calls);
        WriteAll(path, seen);
    }
    return result;
}
