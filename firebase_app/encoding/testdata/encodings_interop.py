#!/usr/bin/env python3
"""Checks the app core's encodings against Python's standard library and the gzip tool.

Usage:
  encodings_interop.py base64 <inputs> <outputs>
      <inputs>: one hex-encoded byte string per line. Writes, per input, one line with the
      standard, web-safe, standard padded and web-safe padded encodings, tab-separated.
  encodings_interop.py gunzip <member.gz> <expected>
      Decompresses the member with Python's gzip module and with `gzip -dc`; exits non-zero
      unless both give exactly the expected bytes.
  encodings_interop.py make-gzip <source> <folder>
      Writes gzip members of <source> made by Python and by the gzip tool into <folder>, with
      and without name, comment, extra field and header CRC.
  encodings_interop.py json <cases>
      <cases>: lines of JSON text, a tab, and the expected value as a Python expression (maps as
      ('MAP', [(key, value), ...]) in order). Exits non-zero unless every text parses with the
      json module to its expected value.
"""
import base64
import gzip
import json
import os
import struct
import subprocess
import sys
import zlib


def cmd_base64(inputs, outputs):
    with open(inputs) as src, open(outputs, 'w') as dst:
        for line in src:
            data = bytes.fromhex(line.strip())
            standard = base64.b64encode(data).decode()
            web_safe = base64.urlsafe_b64encode(data).decode()
            dst.write('\t'.join([standard.rstrip('='), web_safe.rstrip('='), standard,
                                 web_safe]) + '\n')
    return 0


def cmd_gunzip(member, expected):
    with open(member, 'rb') as f:
        data = f.read()
    with open(expected, 'rb') as f:
        want = f.read()
    by_module = gzip.decompress(data)
    by_tool = subprocess.run(['gzip', '-dc'], input=data, stdout=subprocess.PIPE,
                             check=True).stdout
    ok = by_module == want and by_tool == want
    if not ok:
        print('mismatch: module %d bytes, tool %d bytes, expected %d bytes' %
              (len(by_module), len(by_tool), len(want)))
    return 0 if ok else 1


def crafted_member(data, flags, extra=b'', name=b'', comment=b'', level=6):
    """A gzip member written field by field, with every optional part the flags announce."""
    header = b'\x1f\x8b\x08' + bytes([flags]) + struct.pack('<I', 1700000000) + b'\x00\x03'
    if flags & 4:
        header += struct.pack('<H', len(extra)) + extra
    if flags & 8:
        header += name + b'\x00'
    if flags & 16:
        header += comment + b'\x00'
    if flags & 2:
        header += struct.pack('<H', zlib.crc32(header) & 0xFFFF)
    deflate = zlib.compressobj(level, zlib.DEFLATED, -15)
    body = deflate.compress(data) + deflate.flush()
    footer = struct.pack('<II', zlib.crc32(data), len(data) & 0xFFFFFFFF)
    return header + body + footer


def cmd_make_gzip(source, folder):
    with open(source, 'rb') as f:
        data = f.read()
    members = {
        'python_module.gz': gzip.compress(data, mtime=0),
        'python_module_level1.gz': gzip.compress(data, compresslevel=1),
        'crafted_extra.gz': crafted_member(data, 4, extra=b'AB\x02\x00hi'),
        'crafted_name.gz': crafted_member(data, 8, name=b'payload.json'),
        'crafted_comment.gz': crafted_member(data, 16, comment=b'a comment'),
        'crafted_header_crc.gz': crafted_member(data, 2),
        'crafted_all.gz': crafted_member(data, 1 | 2 | 4 | 8 | 16, extra=b'x' * 300,
                                         name=b'n' * 70, comment=b'c' * 5, level=9),
    }
    buffer_path = os.path.join(folder, 'python_named_source')
    with gzip.GzipFile(filename='named.bin', mode='wb', fileobj=open(buffer_path, 'wb')) as f:
        f.write(data)
    with open(buffer_path, 'rb') as f:
        members['python_gzipfile_named.gz'] = f.read()
    os.remove(buffer_path)
    members['gzip_tool.gz'] = subprocess.run(['gzip', '-c', '-9', '-n'], input=data,
                                             stdout=subprocess.PIPE, check=True).stdout
    named_source = os.path.join(folder, 'tool_source.bin')
    with open(named_source, 'wb') as f:
        f.write(data)
    members['gzip_tool_named.gz'] = subprocess.run(['gzip', '-c', named_source],
                                                   stdout=subprocess.PIPE, check=True).stdout
    os.remove(named_source)
    for name, member in members.items():
        assert gzip.decompress(member) == data, name
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(member)
    return 0


def same(expected, actual):
    """Value equality that keeps JSON's kinds apart (true is not 1, a number is not a string)."""
    if isinstance(expected, tuple) and expected[0] == 'MAP':
        return (isinstance(actual, tuple) and len(actual[1]) == len(expected[1]) and
                all(ek == ak and same(ev, av)
                    for (ek, ev), (ak, av) in zip(expected[1], actual[1])))
    if isinstance(expected, list):
        return (isinstance(actual, list) and len(actual) == len(expected) and
                all(same(e, a) for e, a in zip(expected, actual)))
    if isinstance(expected, bool) or isinstance(actual, bool):
        return type(expected) is type(actual) and expected == actual
    if isinstance(expected, (int, float)):
        return isinstance(actual, (int, float)) and expected == actual
    return type(expected) is type(actual) and expected == actual


def cmd_json(cases):
    failures = 0
    with open(cases, encoding='ascii') as f:
        for number, line in enumerate(f, 1):
            text, expression = line.rstrip('\n').split('\t')
            expected = eval(expression)  # written by the test itself
            actual = json.loads(text, object_pairs_hook=lambda pairs: ('MAP', pairs))
            if not same(expected, actual):
                failures += 1
                print('line %d: %s parsed as %r, expected %r' % (number, text, actual, expected))
    return 1 if failures else 0


def main(argv):
    commands = {'base64': cmd_base64, 'gunzip': cmd_gunzip, 'make-gzip': cmd_make_gzip,
                'json': cmd_json}
    return commands[argv[1]](*argv[2:])


if __name__ == '__main__':
    sys.exit(main(sys.argv))
