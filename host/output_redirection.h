#ifndef HOST_OUTPUT_REDIRECTION_H_
#define HOST_OUTPUT_REDIRECTION_H_

// Whether the standard output or the standard error stream goes somewhere: a file, a pipe or a
// character device (a terminal, NUL), as when a script captures the output. A program started
// from the desktop, a shortcut or an installer has neither. Any thread.
bool HasRedirectedOutput();

#endif  // HOST_OUTPUT_REDIRECTION_H_
