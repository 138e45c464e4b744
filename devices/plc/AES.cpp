/*
 * Runs AES-128 in ECB mode over a caller's buffer, in place, through OpenSSL's EVP calls: Decrypt
 * and Encrypt both go to Run, which builds a new cipher context for each call, so calls share only
 * the key copied in the constructor.
 */
#include "devices/plc/AES.h"

#include <openssl/evp.h>

#include <climits>
#include <cstring>
#include <memory>

namespace {

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

}  // namespace

AES::AES(const BYTE* key) {
  if (key) std::memcpy(m_key, key, kKeySize);
}

AES::~AES() {
  // The key of a document file is not left behind in freed memory.
  volatile BYTE* key = m_key;
  for (std::size_t i = 0; i < kKeySize; ++i) key[i] = 0;
}

BOOL AES::Decrypt(BYTE* data, std::size_t length) { return Run(data, length, 0); }

BOOL AES::Encrypt(BYTE* data, std::size_t length) { return Run(data, length, 1); }

BOOL AES::Run(BYTE* data, std::size_t length, int encrypt) {
  // A length of 40 gives 32 here, and the last 8 bytes stay untouched. Less than one block
  // succeeds without a look at data.
  const std::size_t whole = length - length % kBlockSize;
  if (whole == 0) return TRUE;
  if (!data || whole > static_cast<std::size_t>(INT_MAX)) return FALSE;
  std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
  if (!context) return FALSE;
  if (EVP_CipherInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, m_key, nullptr, encrypt) != 1) return FALSE;
  // With padding on, enciphering would write one more block after the whole ones, and deciphering
  // would try to strip bytes from the last.
  EVP_CIPHER_CTX_set_padding(context.get(), 0);
  int written = 0;
  // ECB in place: every block is read before it is overwritten.
  if (EVP_CipherUpdate(context.get(), data, &written, data, static_cast<int>(whole)) != 1) return FALSE;
  int tail = 0;
  if (EVP_CipherFinal_ex(context.get(), data + written, &tail) != 1) return FALSE;
  return static_cast<std::size_t>(written + tail) == whole ? TRUE : FALSE;
}
