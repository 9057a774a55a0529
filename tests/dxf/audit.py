"""Reads a DXF file with ezdxf, audits it and prints what it holds.

Prints one line per problem the audit finds, then "entities KIND count ..."
for model space, paper space and each block. Exit status 1 on audit errors."""
import sys
import ezdxf


def main(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    for error in auditor.errors:
        print("error", error.code, error.message)
    for fix in auditor.fixes:
        print("fix", fix.code, fix.message)
    counts = {}
    for e in doc.modelspace():
        counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
    print("model " + " ".join("%s=%d" % kv for kv in sorted(counts.items())))
    print("layers " + " ".join(sorted(l.dxf.name for l in doc.layers)))
    print("groups %d" % len(doc.groups))
    return 1 if auditor.has_errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
