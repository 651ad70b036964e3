/* The locals and statics of an inner block are seen in that block only, and
   the locals of the function after one with an inner block in their whole
   function. A global of the static's name is seen outside the block. */
int g, calls = 100;

void f(void)
{
    {
        int t = 1;
        static int calls;

        calls++;
        g = t + calls;
    }
    g++;
}

int main(void)
{
    int a = 5;
    int b = 6;

    f();
    f();
    g = a + b;
    return g;
}
