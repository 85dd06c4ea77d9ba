// A program for the process tests: "exit N" ends with code N; "wait" runs until killed;
// "write FILE ARG..." writes its arguments to FILE, each followed by a zero byte.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc == 3 && strcmp(argv[1], "exit") == 0)
        return atoi(argv[2]);

    if (argc == 2 && strcmp(argv[1], "wait") == 0)
    {
        for (;;)
            pause();
    }
    if (argc >= 3 && strcmp(argv[1], "write") == 0)
    {
        FILE* file = fopen(argv[2], "wb");
        if (!file)
            return 2;
        for (int i = 3; i < argc; ++i)
            fwrite(argv[i], 1, strlen(argv[i]) + 1, file);
        return fclose(file) == 0 ? 0 : 2;
    }
    return 99;
}
