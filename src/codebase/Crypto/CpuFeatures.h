#pragma once

// Which processor extensions the hardware paths of SHA-256, SHA-512 and AES
// may use. They are read from CPUID once, on first use; when the environment
// variable FERROWICK_CPU is "portable" at that moment, none is used, so that
// the portable code can be run and tested on any machine.
struct CpuFeatures {
    bool sha = false; // the SHA extensions, with SSE4.1
    bool aes = false; // AES-NI, with SSE4.1
    bool avx2 = false; // AVX2 with BMI1 and BMI2, and the operating system saving the YMM registers
    bool vaes = false; // AES instructions on YMM registers, with AES-NI and AVX2
};

const CpuFeatures& cpuFeatures();

// The paths in use, e.g. "sha256:sha-ni sha512:avx2 aes:aes-ni
// aes-cbc-decrypt:vaes", or "portable" when no extension is used.
const char* crypto_active_path();
