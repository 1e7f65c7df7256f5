// The runtime's default terminate handler prints the demangled type of the exception first, which
// links the whole C++ demangler. A GUI program has no console to print to, so ending
// the same way without the message is all it ever did here.
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
    std::abort();
}

}  // namespace __gnu_cxx
