#!/usr/bin/env python3
"""forward.py LISTEN_PORT TARGET_PORT [ONE_WAY_MS]: a loopback TCP forwarder that holds every
chunk ONE_WAY_MS (default 10) before passing it on, in order, in both directions: a server
2 x ONE_WAY_MS away. Loopback only. Stop it by its process id."""
import asyncio
import sys


async def pipe(reader, writer, delay):
    loop = asyncio.get_running_loop()
    queue = asyncio.Queue()

    async def send():
        while True:
            due, data = await queue.get()
            wait = due - loop.time()
            if wait > 0:
                await asyncio.sleep(wait)
            if data is None:
                break
            writer.write(data)
            await writer.drain()
        writer.close()

    sender = asyncio.ensure_future(send())
    try:
        while True:
            data = await reader.read(65536)
            await queue.put((loop.time() + delay, data or None))
            if not data:
                break
    except ConnectionError:
        await queue.put((loop.time(), None))
    await sender


async def main():
    listen, target = int(sys.argv[1]), int(sys.argv[2])
    delay = (float(sys.argv[3]) if len(sys.argv) > 3 else 10.0) / 1000.0

    async def client(reader, writer):
        try:
            up_reader, up_writer = await asyncio.open_connection('127.0.0.1', target)
        except OSError:
            writer.close()
            return
        await asyncio.gather(pipe(reader, up_writer, delay), pipe(up_reader, writer, delay),
                             return_exceptions=True)

    server = await asyncio.start_server(client, '127.0.0.1', listen)
    async with server:
        await server.serve_forever()


if __name__ == '__main__':
    asyncio.run(main())
