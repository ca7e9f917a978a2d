#!/usr/bin/env python3
"""Writes the seeds of fuzz_csv into corpus/fuzz_csv/: small camera list files as operators make them
(a filled-in template, spreadsheet exports with CR LF and a byte order mark) and broken ones (overlong
and empty fields, quotes, NUL bytes, stray line ends, two-byte text, a cut multi-byte name)."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "fuzz_csv")


def seeds():
    template = "教室1,192.168.1.20,3478,admin,admin\n教室2,192.168.1.21,3478,admin,admin\n"
    yield "template", template.encode()
    yield "crlf_bom", b"\xef\xbb\xbf" + template.replace("\n", "\r\n").encode()
    yield "cr_only", b"a,10.0.0.1,80,u,p\rb,10.0.0.2,,u,p\r"
    yield "empty_fields", b",,,,\n,10.0.0.3,,,\ncam,,,,\ncam,10.0.0.4\n\n \t \n"
    yield "overlong_fields", (b"n" * 45 + b",10.0.0.5,1," + b"u" * 17 + b",p\n" + b"c," + b"1" * 16 + b"\n" +
                              b"c,10.0.0.6,1,u," + b"p" * 16 + b"\n" + b"c,10.0.0.7,1," + b"x" * 1030 + b"\n")
    yield "quotes", b'"cam, one","10.0.0.8","80","admin","pa,ss"\n\'cam\',10.0.0.9,\'80\'\n'
    yield "ports", b"a,10.0.0.1,0\nb,10.0.0.2,65535\nc,10.0.0.3,65536\nd,10.0.0.4,-1\ne,10.0.0.5,8 0\nf,10.0.0.6,99999999999999999999\n"
    yield "nul_and_binary", b"a,10.0.0.1\x00,80\n\xff\xfe\x00\x01,10.0.0.2\n\x1b[0m,10.0.0.3\n"
    yield "utf16", "a,10.0.0.1,80,u,p\r\n".encode("utf-16")
    # 14 three-byte characters: 42 bytes, cut before the 14th.
    yield "utf8_name_cut", ("教" * 14 + ",10.0.0.10\n" + "é" * 21 + ",10.0.0.11\n").encode()
    yield "extra_fields", b"a,10.0.0.1,80,u,p,x,y,z,,,\n"
    yield "no_final_line_end", b"a,10.0.0.1,80,u,p\n\r\n\n\rb,10.0.0.2"


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(OUT, name + ".csv"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
