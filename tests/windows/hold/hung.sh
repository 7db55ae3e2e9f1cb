#!/usr/bin/env bash
# quorvane.exe holds beside a client that stops answering, under Wine:
#
#   hung.sh QUORVANE_EXE CHECK_EXE PROBE_EXE AOLSIM_EXE
#
# aolsim.exe (the replacement AOL client) hangs for longer than the driver's
# window limit twice: once while the operator takes the mail list and switches
# instant messages off, once in the middle of a forward. All the while a
# prober asks the main window for its caption every 100 ms: every answer must
# come within 100 ms. The operator's clicks (the help area) work during both
# hangs, and after each hang the request is served once: one instant message,
# one forwarded mail.
QV_HOLD_NAME=hung
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cat >"$work/client.txt" <<'SCENARIO'
signon Zed
newmail Hello there
newmail Second one
at 10 open newmail
at 18 hang 33
at 54 open newmail
at 58 front chat
at 68 say Bob: /Zed send 1
at 71 hang 33
end 300
SCENARIO
start_client "$work/client.txt" "$work/report.json"
start_program
until_client 12
check click Quorvane 30 134 >/dev/null || fail "get list"
probe captions Quorvane 95 100 >"$work/captions.log" 2>&1 &
prober=$!
pids+=("$prober")
# The client hangs at 18 until 51: Get List, then IM's Off, in the middle of it.
until_client 19
check click Quorvane 30 134 >/dev/null || fail "get list during the hang"
help_works "while Get List reads a hung client"
check wait '#32770' 10 key '#32770' 13 gone '#32770' 10 >/dev/null 2>&1
until_client 26
menu 2
help_works "while an instant message waits for a hung client"
until_client 56
check click Quorvane 30 134 >/dev/null || fail "get list after the hang"
until_client 60
check click Quorvane 70 135 expecttext Quorvane 70 135 Image2 60 >/dev/null || fail "start"
# The request comes at 68; the client hangs at 71, while it is forwarded.
until_client 72
help_works "while a forward waits for a hung client"
until_client 104
wait "$prober"
captions=$?
cat "$work/captions.log"
((captions == 0)) || fail "the main window did not answer within 100 ms"
until_client 125
check close Quorvane >/dev/null
ends_within 30 || fail "the program did not end"
end_client "$work/report.json"

python3 - "$work/report.json" <<'CHECK' || fail "the client's report"
import json, sys
report = json.load(open(sys.argv[1]))
mails = [m for m in report["mails"] if m["to"] == "(Bob),"]
ims = [m for m in report["ims"] if m["to"] == "$IM_OFF"]
print("hung: %d mail(s) forwarded to Bob, %d instant message(s) to $IM_OFF" % (len(mails), len(ims)))
sys.exit(0 if len(mails) == 1 and len(ims) == 1 else 1)
CHECK
echo "hung: all right"
