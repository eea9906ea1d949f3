// A stand-in for OpenSSL's crypto library with its name and none of its functions: loaded
// first, it is what the program finds when it asks for the real one.
extern "C" {
__attribute__((visibility("default"))) int velk_fake_crypto = 0;
}
