/* Preloaded into i386 programs run by qemu-i386 (tools/i686-emulation.sh). qemu user mode leaves
   the trap number of a signal frame at -1, and 32-bit Wine picks the exception by that number:
   every page fault would look like an illegal instruction. This fills the number in from the
   signal and its si_code before the program's own handler runs. Freestanding: no libc headers. */
typedef void (*handler_t)(int, void *, void *);
struct k_sigaction {
    handler_t handler;
    unsigned long mask[32];
    int flags;
    void (*restorer)(void);
};
extern void *dlsym(void *, const char *);

enum { SIG_ILL = 4, SIG_TRAP = 5, SIG_BUS = 7, SIG_FPE = 8, SIG_SEGV = 11, SA_SIGINFO_FLAG = 4 };
enum { UCONTEXT_MCONTEXT = 20, MCONTEXT_TRAPNO = 12, SIGINFO_CODE = 2 };

static int (*real_sigaction)(int, const struct k_sigaction *, struct k_sigaction *);
static handler_t wrapped[32];

static int trap_number(int sig, int code) {
    switch (sig) {
    case SIG_SEGV: return (code == 1 || code == 2) ? 14 : 13; /* page fault, else protection */
    case SIG_ILL: return 6;
    case SIG_FPE: return code == 1 ? 0 : code == 2 ? 4 : 16;  /* divide, overflow, x87 */
    case SIG_TRAP: return code == 2 ? 1 : 3;                  /* single step, breakpoint */
    case SIG_BUS: return 17;                                  /* alignment */
    default: return -1;
    }
}

static void fill_in(int sig, void *info, void *context) {
    int *mcontext = (int *)((char *)context + UCONTEXT_MCONTEXT);
    if (mcontext[MCONTEXT_TRAPNO] == -1) mcontext[MCONTEXT_TRAPNO] = trap_number(sig, ((int *)info)[SIGINFO_CODE]);
    wrapped[sig](sig, info, context);
}

static int is_fault(int sig) {
    return sig == SIG_SEGV || sig == SIG_ILL || sig == SIG_FPE || sig == SIG_TRAP || sig == SIG_BUS;
}

int sigaction(int sig, const struct k_sigaction *act, struct k_sigaction *old) {
    struct k_sigaction copy;
    handler_t previous;
    int result;
    if (!real_sigaction) real_sigaction = (int (*)(int, const struct k_sigaction *, struct k_sigaction *))dlsym((void *)-1l, "sigaction");
    if (!is_fault(sig)) return real_sigaction(sig, act, old);
    previous = wrapped[sig];
    if (act && (act->flags & SA_SIGINFO_FLAG) && (unsigned long)act->handler > 1) {
        copy = *act;
        copy.handler = fill_in;
        wrapped[sig] = act->handler;
        act = &copy;
    }
    result = real_sigaction(sig, act, old);
    if (!result && old && old->handler == fill_in) old->handler = previous;
    return result;
}
