#pragma once

// Radix-2 Fourier transform in double precision on separate real and imaginary arrays.
// Forward: X[k] = sum x[n] e^(-2 pi i k n / count); inverse (inverse != 0): the same with +2 pi i,
// divided by count. An absent imaginary input counts as zeros. A size that is not a power of two of at
// least 2, or a missing real input or output, is a programming error: it asserts and returns false.
bool fft_double (
    unsigned count, int inverse, const double* realIn, const double* imagIn, double* realOut, double* imagOut);

bool IsPowerOfTwo (unsigned count);
unsigned NumberOfBitsNeeded (unsigned count);
unsigned ReverseBits (unsigned index, unsigned bits);
bool CheckPointer (const void* pointer);
